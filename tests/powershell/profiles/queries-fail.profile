# A PC whose wrapped queries fail: the battery query is refused, the video
# controller class is missing, the process counters are refused and the package
# service fails. Each of those statements sits in try/catch, so only its own lines
# are missing and the scan still reaches "done". For the real-PowerShell test only.

[inventory]
os=Microsoft Windows 11 Pro   /   Build 22631
build=22631
type=1
vendor=GenuineIntel
cpu=Intel(R) Core(TM) i5-12400   /   12 threads
model=Fernhollow Systems FH-5100
ram=15.7 GB usable     11.0 GB available
board=Fernhollow Systems B660M
disk=C: 301 of 476 GB free
drives=Fernhollow NVMe 512GB
startup=2
*packages
speed=3200 / 3200
sticks=2
cores=6
pagefile=0
net=
capture=
done=1

[packages]
*fail
Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe installed copy

[machine]
culture=en-US
fail Win32_Battery denied
fail Win32_VideoController invalid
fail Win32_PerfFormattedData_PerfProc_Process denied

[cim Win32_OperatingSystem]
Caption=Microsoft Windows 11 Pro
BuildNumber=22631
ProductType=1
SystemDrive=C:
FreePhysicalMemory=11534336

[cim Win32_Processor]
Manufacturer=GenuineIntel
Name=Intel(R) Core(TM) i5-12400
NumberOfCores=6
NumberOfLogicalProcessors=12

[cim Win32_ComputerSystem]
Manufacturer=Fernhollow Systems
Model=FH-5100
NumberOfLogicalProcessors=12
TotalPhysicalMemory=16857746636
PCSystemType=1
AutomaticManagedPagefile=False

[cim Win32_BaseBoard]
Manufacturer=Fernhollow Systems
Product=B660M

[cim Win32_LogicalDisk]
DeviceID=C:
DriveType=3
FreeSpace=323196289024
Size=511423230771

[cim Win32_DiskDrive]
Model=Fernhollow NVMe 512GB

[cim Win32_StartupCommand]
Name=SecurityHealth
[cim Win32_StartupCommand]
Name=OneDrive

[cim Win32_PhysicalMemory]
ConfiguredClockSpeed=3200
[cim Win32_PhysicalMemory]
ConfiguredClockSpeed=3200

# No adapter is up.
[cim MSFT_NetAdapter]
Name=Ethernet
Status=Disconnected
LinkSpeed=0 bps
ConnectorPresent=True
