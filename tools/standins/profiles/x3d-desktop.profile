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
