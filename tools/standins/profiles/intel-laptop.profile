# An Intel laptop on Windows 11 in German (numbers use its digit grouping), on
# Balanced, with a manufacturer's plan beside the three Windows plans. Five of the
# seven catalogue apps are installed: Tips is damaged (status NeedsRemediation, so
# it is not offered) and To Do has no local copy once removed.

[inventory]
os=Microsoft Windows 11 Home   /   Build 22621
build=22621
type=1
vendor=GenuineIntel
cpu=13th Gen Intel(R) Core(TM) i7-1360P   /   16 threads
model=Brackwater Computing BW-14 Air
ram=15,7 GB usable     6,1 GB available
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
net=WLAN   /   1,2 Gbit/s
load0=SearchIndexer     /     4,2% CPU     /     57 MB private RAM
load1=Übersetzer     /     1,1% CPU     /     33 MB private RAM
capture=obs64
done=1

[packages]
Microsoft.BingWeather_4.53.60911.0_x64__8wekyb3d8bbwe installed copy
Microsoft.WindowsFeedbackHub_1.2401.20253.0_x64__8wekyb3d8bbwe installed copy
Microsoft.Getstarted_10.2312.1.0_x64__8wekyb3d8bbwe installed copy status=NeedsRemediation
Microsoft.MicrosoftOfficeHub_18.2402.1122.0_x64__8wekyb3d8bbwe installed copy
Microsoft.Todos_2.114.7122.0_x64__8wekyb3d8bbwe installed
Microsoft.WindowsStore_22402.1401.4.0_x64__8wekyb3d8bbwe installed nonremovable

[power]
scheme=381b4222-f694-41f0-9685-ff5bb260df2e cap=100 name=Balanced
scheme=8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c cap=100 name=High performance
scheme=a1841308-3541-4fab-bc81-f71556f20b4a cap=70 name=Power saver
scheme=5d2c1a8e-0b4f-4c6e-9a31-7e2f8d4b6c10 cap=99 name=Brackwater Quiet
active=381b4222-f694-41f0-9685-ff5bb260df2e
