# An Intel desktop still on Windows 10 22H2 (build 19045), on Power saver: a
# supported processor and an otherwise offered plan switch, but the build is
# below 22000, so changes stay locked.

[inventory]
os=Microsoft Windows 10 Pro   /   Build 19045
build=19045
type=1
vendor=GenuineIntel
cpu=Intel(R) Core(TM) i5-10400 CPU @ 2.90GHz   /   12 threads
model=Fernhollow Systems FH-4450
ram=15.9 GB usable     9.2 GB available
desktop=1
board=Fernhollow Systems H470M
gpu0=Intel(R) UHD Graphics 630   /   31.0.101.2125
gpus=1
disk=C: 201 of 476 GB free
drives=Fernhollow SATA SSD 500GB
startup=4
*packages
speed=2666 / 2666
sticks=2
cores=6
pagefile=1
net=Ethernet   /   1 Gbps
load0=explorer     /     0.8% CPU     /     88 MB private RAM
capture=
done=1

[packages]
Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe installed copy
Microsoft.BingWeather_4.53.60911.0_x64__8wekyb3d8bbwe installed copy
Microsoft.MicrosoftSolitaireCollection_4.19.3190.0_x64__8wekyb3d8bbwe installed copy
Microsoft.WindowsFeedbackHub_1.2401.20253.0_x64__8wekyb3d8bbwe installed copy
Microsoft.Getstarted_10.2312.1.0_x64__8wekyb3d8bbwe installed copy
Microsoft.WindowsStore_22402.1401.4.0_x64__8wekyb3d8bbwe installed nonremovable

[power]
scheme=381b4222-f694-41f0-9685-ff5bb260df2e cap=100 name=Balanced
scheme=8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c cap=100 name=High performance
scheme=a1841308-3541-4fab-bc81-f71556f20b4a cap=100 name=Power saver
active=a1841308-3541-4fab-bc81-f71556f20b4a

# --- the same PC as objects (see x3d-desktop.profile) -----------------------------
[machine]
culture=en-GB

[cim Win32_OperatingSystem]
Caption=Microsoft Windows 10 Pro
BuildNumber=19045
Version=10.0.19045
ProductType=1
SystemDrive=C:
FreePhysicalMemory=9646899

[cim Win32_Processor]
Manufacturer=GenuineIntel
Name=Intel(R) Core(TM) i5-10400 CPU @ 2.90GHz
NumberOfCores=6
NumberOfLogicalProcessors=12

[cim Win32_ComputerSystem]
Manufacturer=Fernhollow Systems
Model=FH-4450
NumberOfLogicalProcessors=12
TotalPhysicalMemory=17072495001
PCSystemType=1
AutomaticManagedPagefile=True

[cim Win32_BaseBoard]
Manufacturer=Fernhollow Systems
Product=H470M

[cim Win32_VideoController]
Name=Intel(R) UHD Graphics 630
DriverVersion=31.0.101.2125

[cim Win32_LogicalDisk]
DeviceID=C:
DriveType=3
FreeSpace=216251603353
Size=511423230771

[cim Win32_DiskDrive]
Model=Fernhollow SATA SSD 500GB

[cim Win32_StartupCommand]
Name=SecurityHealth
[cim Win32_StartupCommand]
Name=OneDrive
[cim Win32_StartupCommand]
Name=IgfxTray
[cim Win32_StartupCommand]
Name=RtkAudUService

[cim Win32_PhysicalMemory]
Capacity=8589934592
ConfiguredClockSpeed=2666
[cim Win32_PhysicalMemory]
Capacity=8589934592
ConfiguredClockSpeed=2666

[cim MSFT_NetAdapter]
Name=Ethernet
Status=Up
LinkSpeed=1 Gbps
Speed=1000000000
ConnectorPresent=True

[cim Win32_PerfFormattedData_PerfProc_Process]
Name=_Total
IDProcess=0
PercentProcessorTime=1200
[cim Win32_PerfFormattedData_PerfProc_Process]
Name=explorer
IDProcess=3348
PercentProcessorTime=10
WorkingSetPrivate=92276736

[process]
ProcessName=explorer
Id=3348
