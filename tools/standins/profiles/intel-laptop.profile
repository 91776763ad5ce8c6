# An Intel laptop on Windows 11 in German (the inventory's numbers stay in the program's format), on
# Balanced, with a manufacturer's plan beside the three Windows plans. Five of the
# seven catalogue apps are installed: Tips is damaged (status Modified, so
# it is not offered) and To Do has no local copy once removed.

[inventory]
os=Microsoft Windows 11 Home   /   Build 22621
build=22621
type=1
vendor=GenuineIntel
cpu=13th Gen Intel(R) Core(TM) i7-1360P   /   16 threads
model=Brackwater Computing BW-14 Air
ram=15.7 GB usable     6.1 GB available
board=Brackwater Computing BW14-MB
gpu0=Intel(R) Iris(R) Xe Graphics   /   31.0.101.4255
gpus=1
disk=C: 18 of 476 GB free
low=1
drives=Brackwater NVMe 512GB
startup=11
*packages
speed=
sticks=1
cores=12
pagefile=1
net=WLAN   /   1.2 Gbps
load0=SearchIndexer     /     4.2% CPU     /     57 MB private RAM
load1=Übersetzer     /     1.1% CPU     /     33 MB private RAM
capture=obs64
done=1

[packages]
Microsoft.BingWeather_4.53.60911.0_x64__8wekyb3d8bbwe installed copy
Microsoft.WindowsFeedbackHub_1.2401.20253.0_x64__8wekyb3d8bbwe installed copy
Microsoft.Getstarted_10.2312.1.0_x64__8wekyb3d8bbwe installed copy status=Modified
Microsoft.MicrosoftOfficeHub_18.2402.1122.0_x64__8wekyb3d8bbwe installed copy
Microsoft.Todos_2.114.7122.0_x64__8wekyb3d8bbwe installed
Microsoft.WindowsStore_22402.1401.4.0_x64__8wekyb3d8bbwe installed nonremovable

[power]
scheme=381b4222-f694-41f0-9685-ff5bb260df2e cap=100 name=Balanced
scheme=8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c cap=100 name=High performance
scheme=a1841308-3541-4fab-bc81-f71556f20b4a cap=70 name=Power saver
scheme=5d2c1a8e-0b4f-4c6e-9a31-7e2f8d4b6c10 cap=99 name=Brackwater Quiet
active=381b4222-f694-41f0-9685-ff5bb260df2e

# --- the same PC as objects (see x3d-desktop.profile) -----------------------------
# Windows in German: the inventory formats its numbers without the culture, so they
# read as on an English Windows; LinkSpeed is the module's German text, which it does not read.
[machine]
culture=de-DE

[cim Win32_OperatingSystem]
Caption=Microsoft Windows 11 Home
BuildNumber=22621
Version=10.0.22621
ProductType=1
SystemDrive=C:
FreePhysicalMemory=6396313

[cim Win32_Processor]
Manufacturer=GenuineIntel
Name=13th Gen Intel(R) Core(TM) i7-1360P
NumberOfCores=12
NumberOfLogicalProcessors=16

[cim Win32_ComputerSystem]
Manufacturer=Brackwater Computing
Model=BW-14 Air
NumberOfLogicalProcessors=16
TotalPhysicalMemory=16857746636
PCSystemType=2
AutomaticManagedPagefile=True

[cim Win32_Battery]
Name=BW14 Primary
BatteryStatus=2
EstimatedChargeRemaining=87

[cim Win32_BaseBoard]
Manufacturer=Brackwater Computing
Product=BW14-MB

[cim Win32_VideoController]
Name=Intel(R) Iris(R) Xe Graphics
DriverVersion=31.0.101.4255

[cim Win32_LogicalDisk]
DeviceID=C:
DriveType=3
FreeSpace=19756849561
Size=511423230771

[cim Win32_LogicalDisk]
DeviceID=F:
DriveType=2
FreeSpace=1073741824
Size=31004295168

[cim Win32_DiskDrive]
Model=Brackwater NVMe 512GB

[cim Win32_StartupCommand]
Name=SecurityHealth
[cim Win32_StartupCommand]
Name=OneDrive
[cim Win32_StartupCommand]
Name=Teams
[cim Win32_StartupCommand]
Name=IgfxTray
[cim Win32_StartupCommand]
Name=Spotify
[cim Win32_StartupCommand]
Name=Dropbox
[cim Win32_StartupCommand]
Name=Brackwater Control Center
[cim Win32_StartupCommand]
Name=RtkAudUService
[cim Win32_StartupCommand]
Name=obs64
[cim Win32_StartupCommand]
Name=Zoom
[cim Win32_StartupCommand]
Name=Adobe Updater

# Soldered memory that reports no configured speed.
[cim Win32_PhysicalMemory]
Capacity=17179869184
ConfiguredClockSpeed=0

[cim MSFT_NetAdapter]
Name=WLAN
Status=Up
LinkSpeed=1,2 Gbit/s
Speed=1200000000
ConnectorPresent=True

[cim MSFT_NetAdapter]
Name=Bluetooth-Netzwerkverbindung
Status=Disconnected
LinkSpeed=3 Mbit/s
Speed=3000000
ConnectorPresent=True

[cim Win32_PerfFormattedData_PerfProc_Process]
Name=_Total
IDProcess=0
PercentProcessorTime=1600
[cim Win32_PerfFormattedData_PerfProc_Process]
Name=Idle
IDProcess=0
PercentProcessorTime=1500
[cim Win32_PerfFormattedData_PerfProc_Process]
Name=WmiPrvSE
IDProcess=4120
PercentProcessorTime=90
WorkingSetPrivate=10485760
[cim Win32_PerfFormattedData_PerfProc_Process]
Name=SearchIndexer
IDProcess=6220
PercentProcessorTime=67
WorkingSetPrivate=59769344
[cim Win32_PerfFormattedData_PerfProc_Process]
Name=Übersetzer
IDProcess=7716
PercentProcessorTime=17
WorkingSetPrivate=34603108

# Two OBS processes: the capture line names it once.
[process]
ProcessName=obs64
Id=10244
[process]
ProcessName=obs64
Id=10388
[process]
ProcessName=explorer
Id=4412
