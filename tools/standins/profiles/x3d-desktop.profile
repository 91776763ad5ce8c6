# An AMD X3D gaming desktop on Windows 11 23H2, on High performance, with all
# seven catalogue apps installed (each with a local copy, so it can be registered
# again) and two display adapters. The default profile.

[inventory]
# Printed in order, exactly as the inventory script would print them.
# "*packages" places the bar, seen, pkg and apps lines; "*exit N" would end there.
os=Microsoft Windows 11 Pro   /   Build 22631
build=22631
type=1
vendor=AuthenticAMD
cpu=AMD Ryzen 7 7800X3D 8-Core Processor   /   16 threads
model=Fernhollow Systems FH-7D75
ram=31.2 GB usable     23.8 GB available
desktop=1
board=Fernhollow Systems B650 GAMING WIFI
gpu0=AMD Radeon RX 7900 XTX   /   31.0.24033.1003
gpu1=AMD Radeon(TM) Graphics   /   31.0.24033.1003
gpus=2
disk=C: 612 of 931 GB free     D: 1,204 of 1,863 GB free
drives=Fernhollow NVMe 1TB, Fernhollow NVMe 2TB
startup=6
*packages
speed=6000 / 6000
sticks=2
cores=8
pagefile=1
net=Ethernet   /   2.5 Gbps
load0=dwm     /     1.4% CPU     /     182 MB private RAM
load1=explorer     /     0.6% CPU     /     96 MB private RAM
load2=MsMpEng     /     0.3% CPU     /     241 MB private RAM
capture=
done=1

[packages]
# <full name> installed|removed [copy] [nonremovable] [framework] [devmode] [sticky] [locked] [status=...]
# copy: a local copy stays after removal, so the app can be registered again.
# sticky: removal reports success but the package stays. locked: removal fails.
# "*fail" on a line of its own makes every package query fail.
Microsoft.BingNews_4.55.62231.0_x64__8wekyb3d8bbwe installed copy
Microsoft.BingWeather_4.53.60911.0_x64__8wekyb3d8bbwe installed copy
Microsoft.MicrosoftSolitaireCollection_4.19.3190.0_x64__8wekyb3d8bbwe installed copy
Microsoft.WindowsFeedbackHub_1.2401.20253.0_x64__8wekyb3d8bbwe installed copy
Microsoft.Getstarted_10.2312.1.0_x64__8wekyb3d8bbwe installed copy
Microsoft.MicrosoftOfficeHub_18.2402.1122.0_x64__8wekyb3d8bbwe installed copy
Microsoft.Todos_2.114.7122.0_x64__8wekyb3d8bbwe installed copy
Microsoft.XboxGamingOverlay_7.124.1251.0_x64__8wekyb3d8bbwe installed copy
Microsoft.WindowsCalculator_11.2401.0.0_x64__8wekyb3d8bbwe installed copy
Microsoft.WindowsStore_22402.1401.4.0_x64__8wekyb3d8bbwe installed nonremovable

[power]
# scheme=<guid> cap=<maximum processor state on AC, per cent> name=<friendly name>
scheme=381b4222-f694-41f0-9685-ff5bb260df2e cap=100 name=Balanced
scheme=8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c cap=100 name=High performance
scheme=a1841308-3541-4fab-bc81-f71556f20b4a cap=100 name=Power saver
active=8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c

# --- the same PC as objects -------------------------------------------------------
# What Get-CimInstance, Get-NetAdapter and Get-Process answer on this PC, with the
# documented property names; tests/powershell's Windows double answers PowerShell 7
# from these sections and [packages], and a test requires the inventory script run
# there to print exactly the [inventory] lines above.
[machine]
culture=en-US

[cim Win32_OperatingSystem]
Caption=Microsoft Windows 11 Pro
BuildNumber=22631
Version=10.0.22631
ProductType=1
OSArchitecture=64-bit
SystemDrive=C:
FreePhysicalMemory=24956000
TotalVisibleMemorySize=32712320

[cim Win32_Processor]
Manufacturer=AuthenticAMD
Name=AMD Ryzen 7 7800X3D 8-Core Processor          
NumberOfCores=8
NumberOfLogicalProcessors=16
MaxClockSpeed=4201

[cim Win32_ComputerSystem]
Manufacturer=Fernhollow Systems
Model=FH-7D75
NumberOfLogicalProcessors=16
NumberOfProcessors=1
TotalPhysicalMemory=33497415680
PCSystemType=1
AutomaticManagedPagefile=True

[cim Win32_BaseBoard]
Manufacturer=Fernhollow Systems
Product=B650 GAMING WIFI

[cim Win32_VideoController]
Name=AMD Radeon RX 7900 XTX
DriverVersion=31.0.24033.1003
AdapterRAM=4293918720

[cim Win32_VideoController]
Name=AMD Radeon(TM) Graphics
DriverVersion=31.0.24033.1003

[cim Win32_LogicalDisk]
DeviceID=C:
DriveType=3
FreeSpace=657452118835
Size=999868386508

[cim Win32_LogicalDisk]
DeviceID=D:
DriveType=3
FreeSpace=1292999904460
Size=2000391755530

[cim Win32_LogicalDisk]
DeviceID=E:
DriveType=5

[cim Win32_DiskDrive]
Model=Fernhollow NVMe 1TB
Size=1000202273280

[cim Win32_DiskDrive]
Model=Fernhollow NVMe 2TB
Size=2000396321280

[cim Win32_StartupCommand]
Name=SecurityHealth
[cim Win32_StartupCommand]
Name=RtkAudUService
[cim Win32_StartupCommand]
Name=Steam
[cim Win32_StartupCommand]
Name=Discord
[cim Win32_StartupCommand]
Name=OneDrive
[cim Win32_StartupCommand]
Name=AMDNoiseSuppression

[cim Win32_PhysicalMemory]
Capacity=17179869184
ConfiguredClockSpeed=6000
Speed=6000

[cim Win32_PhysicalMemory]
Capacity=17179869184
ConfiguredClockSpeed=6000
Speed=6000

[cim MSFT_NetAdapter]
Name=Ethernet
Status=Up
LinkSpeed=2.5 Gbps
Speed=2500000000
ConnectorPresent=True

[cim MSFT_NetAdapter]
Name=Wi-Fi
Status=Disconnected
LinkSpeed=0 bps
Speed=0
ConnectorPresent=True

[cim MSFT_NetAdapter]
Name=vEthernet (Default Switch)
Status=Up
LinkSpeed=10 Gbps
Speed=10000000000
ConnectorPresent=False
Virtual=True

# The busiest processes: _Total, Idle, System and the excluded names never show.
[cim Win32_PerfFormattedData_PerfProc_Process]
Name=_Total
IDProcess=0
PercentProcessorTime=1600
WorkingSetPrivate=4294967296
[cim Win32_PerfFormattedData_PerfProc_Process]
Name=Idle
IDProcess=0
PercentProcessorTime=1550
WorkingSetPrivate=8192
[cim Win32_PerfFormattedData_PerfProc_Process]
Name=System
IDProcess=4
PercentProcessorTime=40
WorkingSetPrivate=20480
[cim Win32_PerfFormattedData_PerfProc_Process]
Name=powershell
IDProcess=9120
PercentProcessorTime=60
WorkingSetPrivate=83886080
[cim Win32_PerfFormattedData_PerfProc_Process]
Name=dwm
IDProcess=1288
PercentProcessorTime=23
WorkingSetPrivate=190844928
[cim Win32_PerfFormattedData_PerfProc_Process]
Name=explorer
IDProcess=5604
PercentProcessorTime=9
WorkingSetPrivate=100671488
[cim Win32_PerfFormattedData_PerfProc_Process]
Name=MsMpEng
IDProcess=3932
PercentProcessorTime=5
WorkingSetPrivate=252707840
[cim Win32_PerfFormattedData_PerfProc_Process]
Name=Quillmarsh
IDProcess=8840
PercentProcessorTime=30
WorkingSetPrivate=12582912

[process]
ProcessName=explorer
Id=5604
[process]
ProcessName=steam
Id=7312
