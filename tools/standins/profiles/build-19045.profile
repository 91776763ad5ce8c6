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
