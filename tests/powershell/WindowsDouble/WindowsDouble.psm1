# A Windows double for PowerShell 7 on Linux: functions that shadow the cmdlets the
# program's scripts call, answering from the machine profile that the Wine stand-in
# powershell.exe answers from (QUILLMARSH_DOUBLE_PROFILE, a Linux path). Its objects
# carry the property names and .NET types documented for each CIM class and for the
# Appx package object, every one of them but one video controller property no
# script reads (null where the profile gives no value) and nothing else, so a misspelt property reads as missing under strict mode.
#
# The profile's object-level sections (the stand-in reads none of them):
#   [machine]               culture=NAME (the display culture the tests run under)
#                           fail CLASS denied|invalid   Get-CimInstance CLASS fails
#   [cim CLASS]             one instance of CLASS: Property=value lines
#   [process]               one running process: ProcessName=, Id=
#   [packages]              the stand-in's package lines and directives, read here too:
#                           *fail, *warning TEXT; copy, sticky, locked, status=
Set-StrictMode -Version Latest

# Windows PowerShell 5.1 writes host lines without colour escapes.
$global:PSStyle.OutputRendering = 'PlainText'

$script:ProfilePath = $env:QUILLMARSH_DOUBLE_PROFILE
if (-not $script:ProfilePath -or -not (Test-Path -LiteralPath $script:ProfilePath)) {
    throw "WindowsDouble: QUILLMARSH_DOUBLE_PROFILE does not name a machine profile: '$script:ProfilePath'"
}
$script:WarnedOnce = $false

# --- documented properties and their .NET types -----------------------------------
# CIM types mapped as Get-CimInstance maps them: uint32 -> UInt32, datetime -> DateTime, ...
$script:CimClasses = @{
    Win32_OperatingSystem                   = 'BootDevice:string CodeSet:string BuildNumber:string BuildType:string
        Caption:string CountryCode:string CreationClassName:string CSCreationClassName:string CSDVersion:string
        CSName:string CurrentTimeZone:int16 DataExecutionPrevention_Available:bool
        DataExecutionPrevention_32BitApplications:bool DataExecutionPrevention_Drivers:bool
        DataExecutionPrevention_SupportPolicy:byte Debug:bool Description:string Distributed:bool
        EncryptionLevel:uint32 ForegroundApplicationBoost:byte FreePhysicalMemory:uint64
        FreeSpaceInPagingFiles:uint64 FreeVirtualMemory:uint64 InstallDate:datetime LargeSystemCache:uint32
        LastBootUpTime:datetime LocalDateTime:datetime Locale:string Manufacturer:string
        MaxNumberOfProcesses:uint32 MaxProcessMemorySize:uint64 MUILanguages:string[] Name:string
        NumberOfLicensedUsers:uint32 NumberOfProcesses:uint32 NumberOfUsers:uint32 OperatingSystemSKU:uint32
        Organization:string OSArchitecture:string OSLanguage:uint32 OSProductSuite:uint32 OSType:uint16
        OtherTypeDescription:string PAEEnabled:bool PlusProductID:string PlusVersionNumber:string
        PortableOperatingSystem:bool Primary:bool ProductType:uint32 QuantumLength:byte QuantumType:byte
        RegisteredUser:string SerialNumber:string ServicePackMajorVersion:uint16 ServicePackMinorVersion:uint16
        SizeStoredInPagingFiles:uint64 Status:string SuiteMask:uint32 SystemDevice:string
        SystemDirectory:string SystemDrive:string TotalSwapSpaceSize:uint64 TotalVirtualMemorySize:uint64
        TotalVisibleMemorySize:uint64 Version:string WindowsDirectory:string'
    Win32_ComputerSystem                    = 'AdminPasswordStatus:uint16 AutomaticManagedPagefile:bool
        AutomaticResetBootOption:bool AutomaticResetCapability:bool BootOptionOnLimit:uint16
        BootOptionOnWatchDog:uint16 BootROMSupported:bool BootStatus:uint16[] BootupState:string Caption:string
        ChassisBootupState:uint16 ChassisSKUNumber:string CreationClassName:string CurrentTimeZone:int16
        DaylightInEffect:bool Description:string DNSHostName:string Domain:string DomainRole:uint16
        EnableDaylightSavingsTime:bool FrontPanelResetStatus:uint16 HypervisorPresent:bool
        InfraredSupported:bool InitialLoadInfo:string[] InstallDate:datetime KeyboardPasswordStatus:uint16
        LastLoadInfo:string Manufacturer:string Model:string Name:string NameFormat:string
        NetworkServerModeEnabled:bool NumberOfLogicalProcessors:uint32 NumberOfProcessors:uint32
        OEMLogoBitmap:byte[] OEMStringArray:string[] PartOfDomain:bool PauseAfterReset:int64
        PCSystemType:uint16 PCSystemTypeEx:uint16 PowerManagementCapabilities:uint16[]
        PowerManagementSupported:bool PowerOnPasswordStatus:uint16 PowerState:uint16 PowerSupplyState:uint16
        PrimaryOwnerContact:string PrimaryOwnerName:string ResetCapability:uint16 ResetCount:int16
        ResetLimit:int16 Roles:string[] Status:string SupportContactDescription:string[] SystemFamily:string
        SystemSKUNumber:string SystemStartupDelay:uint16 SystemStartupOptions:string[]
        SystemStartupSetting:byte SystemType:string ThermalState:uint16 TotalPhysicalMemory:uint64
        UserName:string WakeUpType:uint16 Workgroup:string'
    Win32_Processor                         = 'AddressWidth:uint16 Architecture:uint16 AssetTag:string
        Availability:uint16 Caption:string Characteristics:uint32 ConfigManagerErrorCode:uint32
        ConfigManagerUserConfig:bool CpuStatus:uint16 CreationClassName:string CurrentClockSpeed:uint32
        CurrentVoltage:uint16 DataWidth:uint16 Description:string DeviceID:string ErrorCleared:bool
        ErrorDescription:string ExtClock:uint32 Family:uint16 InstallDate:datetime L2CacheSize:uint32
        L2CacheSpeed:uint32 L3CacheSize:uint32 L3CacheSpeed:uint32 LastErrorCode:uint32 Level:uint16
        LoadPercentage:uint16 Manufacturer:string MaxClockSpeed:uint32 Name:string NumberOfCores:uint32
        NumberOfEnabledCore:uint32 NumberOfLogicalProcessors:uint32 OtherFamilyDescription:string
        PartNumber:string PNPDeviceID:string PowerManagementCapabilities:uint16[] PowerManagementSupported:bool
        ProcessorId:string ProcessorType:uint16 Revision:uint16 Role:string
        SecondLevelAddressTranslationExtensions:bool SerialNumber:string SocketDesignation:string Status:string
        StatusInfo:uint16 Stepping:string SystemCreationClassName:string SystemName:string ThreadCount:uint32
        UniqueId:string UpgradeMethod:uint16 Version:string VirtualizationFirmwareEnabled:bool
        VMMonitorModeExtensions:bool VoltageCaps:uint32'
    Win32_Battery                           = 'Availability:uint16 BatteryRechargeTime:uint32 BatteryStatus:uint16
        Caption:string Chemistry:uint16 ConfigManagerErrorCode:uint32 ConfigManagerUserConfig:bool
        CreationClassName:string Description:string DesignCapacity:uint32 DesignVoltage:uint64 DeviceID:string
        ErrorCleared:bool ErrorDescription:string EstimatedChargeRemaining:uint16 EstimatedRunTime:uint32
        ExpectedBatteryLife:uint32 ExpectedLife:uint32 FullChargeCapacity:uint32 InstallDate:datetime
        LastErrorCode:uint32 MaxRechargeTime:uint32 Name:string PNPDeviceID:string
        PowerManagementCapabilities:uint16[] PowerManagementSupported:bool SmartBatteryVersion:string
        Status:string StatusInfo:uint16 SystemCreationClassName:string SystemName:string TimeOnBattery:uint32
        TimeToFullCharge:uint32'
    Win32_BaseBoard                         = 'Caption:string ConfigOptions:string[] CreationClassName:string
        Depth:single Description:string Height:single HostingBoard:bool HotSwappable:bool InstallDate:datetime
        Manufacturer:string Model:string Name:string OtherIdentifyingInfo:string PartNumber:string PoweredOn:bool
        Product:string Removable:bool Replaceable:bool RequirementsDescription:string RequiresDaughterBoard:bool
        SerialNumber:string SKU:string SlotLayout:string SpecialRequirements:bool Status:string Tag:string
        Version:string Weight:single Width:single'
    Win32_VideoController                   = 'AcceleratorCapabilities:uint16[] AdapterCompatibility:string
        AdapterDACType:string AdapterRAM:uint32 Availability:uint16 CapabilityDescriptions:string[] Caption:string
        ColorTableEntries:uint32 ConfigManagerErrorCode:uint32 ConfigManagerUserConfig:bool
        CreationClassName:string CurrentBitsPerPixel:uint32 CurrentHorizontalResolution:uint32
        CurrentNumberOfColors:uint64 CurrentNumberOfColumns:uint32 CurrentNumberOfRows:uint32
        CurrentRefreshRate:uint32 CurrentScanMode:uint16 CurrentVerticalResolution:uint32 Description:string
        DeviceID:string DeviceSpecificPens:uint32 DitherType:uint32 DriverDate:datetime DriverVersion:string
        ErrorCleared:bool ErrorDescription:string ICMIntent:uint32 ICMMethod:uint32 InfFilename:string
        InfSection:string InstallDate:datetime InstalledDisplayDrivers:string LastErrorCode:uint32
        MaxMemorySupported:uint32 MaxNumberControlled:uint32 MaxRefreshRate:uint32 MinRefreshRate:uint32
        Monochrome:bool Name:string NumberOfColorPlanes:uint16 NumberOfVideoPages:uint32 PNPDeviceID:string
        PowerManagementCapabilities:uint16[] PowerManagementSupported:bool ProtocolSupported:uint16
        ReservedSystemPaletteEntries:uint32 Status:string StatusInfo:uint16
        SystemCreationClassName:string SystemName:string SystemPaletteEntries:uint32 TimeOfLastReset:datetime
        VideoArchitecture:uint16 VideoMemoryType:uint16 VideoMode:uint16 VideoModeDescription:string
        VideoProcessor:string'
    Win32_LogicalDisk                       = 'Access:uint16 Availability:uint16 BlockSize:uint64 Caption:string
        Compressed:bool ConfigManagerErrorCode:uint32 ConfigManagerUserConfig:bool CreationClassName:string
        Description:string DeviceID:string DriveType:uint32 ErrorCleared:bool ErrorDescription:string
        ErrorMethodology:string FileSystem:string FreeSpace:uint64 InstallDate:datetime LastErrorCode:uint32
        MaximumComponentLength:uint32 MediaType:uint32 Name:string NumberOfBlocks:uint64 PNPDeviceID:string
        PowerManagementCapabilities:uint16[] PowerManagementSupported:bool ProviderName:string Purpose:string
        QuotasDisabled:bool QuotasIncomplete:bool QuotasRebuilding:bool Size:uint64 Status:string
        StatusInfo:uint16 SupportsDiskQuotas:bool SupportsFileBasedCompression:bool
        SystemCreationClassName:string SystemName:string VolumeDirty:bool VolumeName:string
        VolumeSerialNumber:string'
    Win32_DiskDrive                         = 'Availability:uint16 BytesPerSector:uint32 Capabilities:uint16[]
        CapabilityDescriptions:string[] Caption:string CompressionMethod:string ConfigManagerErrorCode:uint32
        ConfigManagerUserConfig:bool CreationClassName:string DefaultBlockSize:uint64 Description:string
        DeviceID:string ErrorCleared:bool ErrorDescription:string ErrorMethodology:string
        FirmwareRevision:string Index:uint32 InstallDate:datetime InterfaceType:string LastErrorCode:uint32
        Manufacturer:string MaxBlockSize:uint64 MaxMediaSize:uint64 MediaLoaded:bool MediaType:string
        MinBlockSize:uint64 Model:string Name:string NeedsCleaning:bool NumberOfMediaSupported:uint32
        Partitions:uint32 PNPDeviceID:string PowerManagementCapabilities:uint16[] PowerManagementSupported:bool
        SCSIBus:uint32 SCSILogicalUnit:uint16 SCSIPort:uint16 SCSITargetId:uint16 SectorsPerTrack:uint32
        SerialNumber:string Signature:uint32 Size:uint64 Status:string StatusInfo:uint16
        SystemCreationClassName:string SystemName:string TotalCylinders:uint64 TotalHeads:uint32
        TotalSectors:uint64 TotalTracks:uint64 TracksPerCylinder:uint32'
    Win32_StartupCommand                    = 'Caption:string Command:string Description:string Location:string
        Name:string SettingID:string User:string UserSID:string'
    Win32_PhysicalMemory                    = 'Attributes:uint32 BankLabel:string Capacity:uint64 Caption:string
        ConfiguredClockSpeed:uint32 ConfiguredVoltage:uint32 CreationClassName:string DataWidth:uint16
        Description:string DeviceLocator:string FormFactor:uint16 HotSwappable:bool InstallDate:datetime
        InterleaveDataDepth:uint16 InterleavePosition:uint32 Manufacturer:string MaxVoltage:uint32
        MemoryType:uint16 MinVoltage:uint32 Model:string Name:string OtherIdentifyingInfo:string PartNumber:string
        PositionInRow:uint32 PoweredOn:bool Removable:bool Replaceable:bool SerialNumber:string SKU:string
        SMBIOSMemoryType:uint32 Speed:uint32 Status:string Tag:string TotalWidth:uint16 TypeDetail:uint16
        Version:string'
    Win32_PerfFormattedData_PerfProc_Process = 'Caption:string CreatingProcessID:uint32 Description:string
        ElapsedTime:uint64 Frequency_Object:uint64 Frequency_PerfTime:uint64 Frequency_Sys100NS:uint64
        HandleCount:uint32 IDProcess:uint32 IODataBytesPersec:uint64 IODataOperationsPersec:uint64
        IOOtherBytesPersec:uint64 IOOtherOperationsPersec:uint64 IOReadBytesPersec:uint64
        IOReadOperationsPersec:uint64 IOWriteBytesPersec:uint64 IOWriteOperationsPersec:uint64 Name:string
        PageFaultsPersec:uint32 PageFileBytes:uint64 PageFileBytesPeak:uint64 PercentPrivilegedTime:uint64
        PercentProcessorTime:uint64 PercentUserTime:uint64 PoolNonpagedBytes:uint32 PoolPagedBytes:uint32
        PriorityBase:uint32 PrivateBytes:uint64 ThreadCount:uint32 Timestamp_Object:uint64
        Timestamp_PerfTime:uint64 Timestamp_Sys100NS:uint64 VirtualBytes:uint64 VirtualBytesPeak:uint64
        WorkingSet:uint64 WorkingSetPeak:uint64 WorkingSetPrivate:uint64'
    # Get-NetAdapter's objects (root/StandardCimv2); Status and LinkSpeed are the texts
    # the module's type data shows ("Up", "1 Gbps").
    MSFT_NetAdapter                         = 'Name:string InterfaceDescription:string InterfaceIndex:uint32
        ifIndex:uint32 ifAlias:string ifDesc:string ifName:string Status:string MacAddress:string
        LinkSpeed:string Speed:uint64 MediaConnectionState:uint32 MediaType:string PhysicalMediaType:string
        ConnectorPresent:bool HardwareInterface:bool Hidden:bool Virtual:bool DriverDescription:string
        DriverVersionString:string DriverProvider:string InterfaceGuid:string DeviceID:string PnPDeviceID:string
        FullDuplex:bool MtuSize:uint32 AdminStatus:uint32 InterfaceOperationalStatus:uint32 NdisMedium:uint32
        NdisPhysicalMedium:uint32 PermanentAddress:string PromiscuousMode:bool ReceiveLinkSpeed:uint64
        TransmitLinkSpeed:uint64 State:uint32 SystemName:string'
}
$script:NetAdapterNamespace = 'root/StandardCimv2'

# Windows.Management.Deployment.PackageStatus and the Appx package object's other enumerations.
[Flags()] enum PackageStatus { OK = 0; LicenseIssue = 1; Modified = 2; Tampered = 4; Disabled = 8 }
enum ProcessorArchitecture { X86 = 0; Arm = 5; X64 = 9; Neutral = 11; Arm64 = 12; X86OnArm64 = 14; Unknown = 65535 }
enum PackageSignatureKind { None = 0; Developer = 1; Enterprise = 2; Store = 3; System = 4 }
[Flags()] enum PackageTypes { None = 0; Main = 1; Framework = 2; Resource = 4; Bundle = 8; Xap = 16; Optional = 32 }

function Split-Schema([string]$text) {
    $schema = [ordered]@{}
    foreach ($entry in $text -split '\s+' | Where-Object { $_ }) {
        $name, $type = $entry -split ':'
        $schema[$name] = $type
    }
    $schema
}
$script:Schemas = @{}
foreach ($class in $script:CimClasses.Keys) { $script:Schemas[$class] = Split-Schema $script:CimClasses[$class] }

# --- the machine profile ------------------------------------------------------------
function Read-MachineProfile {
    $sections = [System.Collections.Generic.List[object]]::new()
    $current = $null
    $lines = [System.IO.File]::ReadAllLines($script:ProfilePath, [System.Text.UTF8Encoding]::new($false))
    for ($i = 0; $i -lt $lines.Count; $i++) {
        $line = $lines[$i]
        if ($line.StartsWith('[')) {
            $current = [pscustomobject]@{ Header = $line.Trim('[', ']'); Lines = [System.Collections.Generic.List[object]]::new() }
            $sections.Add($current)
        } elseif ($null -ne $current -and $line -ne '' -and -not $line.StartsWith('#')) {
            $current.Lines.Add([pscustomobject]@{ Index = $i; Text = $line })
        }
    }
    [pscustomobject]@{ Lines = $lines; Sections = $sections }
}

function Get-SectionLines($machine, [string]$header) {
    foreach ($section in $machine.Sections) {
        if ($section.Header -eq $header) { $section.Lines }
    }
}

function ConvertTo-DocumentedType([string]$type, [string]$value, [string]$what) {
    try {
        switch ($type) {
            'string' { return $value }
            'bool' { return [bool]::Parse($value) }
            'datetime' { return [datetime]::Parse($value, [cultureinfo]::InvariantCulture) }
            'string[]' { return [string[]]($value -split ',') }
            'uint16[]' { return [uint16[]]($value -split ',') }
            'byte[]' { return [byte[]]($value -split ',') }
            default { return [System.Convert]::ChangeType($value, [type]$type, [cultureinfo]::InvariantCulture) }
        }
    } catch {
        throw "WindowsDouble: $what = '$value' is not a $type"
    }
}

function New-CimObject([string]$class, $lines) {
    $schema = $script:Schemas[$class]
    $properties = [ordered]@{}
    foreach ($name in $schema.Keys) { $properties[$name] = $null }
    foreach ($line in $lines) {
        $at = $line.Text.IndexOf('=')
        $name = $line.Text.Substring(0, [Math]::Max($at, 0))
        if ($at -lt 1 -or -not $schema.Contains($name)) {
            throw "WindowsDouble: $class has no documented property '$name' (profile line $($line.Index + 1))"
        }
        $properties[$name] = ConvertTo-DocumentedType $schema[$name] $line.Text.Substring($at + 1) "$class.$name"
    }
    $instance = [pscustomobject]$properties
    $namespace = if ($class -eq 'MSFT_NetAdapter') { $script:NetAdapterNamespace } else { 'root/cimv2' }
    $instance.PSObject.TypeNames.Insert(0, 'Microsoft.Management.Infrastructure.CimInstance')
    $instance.PSObject.TypeNames.Insert(0, "Microsoft.Management.Infrastructure.CimInstance#$namespace/$class")
    $instance
}

function Get-CimInstancesOf([string]$class) {
    $machine = Read-MachineProfile
    foreach ($section in $machine.Sections) {
        if ($section.Header -eq "cim $class") { New-CimObject $class $section.Lines }
    }
}

# The "[machine]" line "fail CLASS denied|invalid", if any.
function Get-QueryFailure([string]$class) {
    foreach ($line in Get-SectionLines (Read-MachineProfile) 'machine') {
        $words = -split $line.Text
        if ($words.Count -eq 3 -and $words[0] -eq 'fail' -and $words[1] -eq $class) { return $words[2] }
    }
}

function New-ErrorRecord([string]$message, [string]$id, [System.Management.Automation.ErrorCategory]$category, $target) {
    [System.Management.Automation.ErrorRecord]::new([System.Exception]::new($message), $id, $category, $target)
}

# --- packages -------------------------------------------------------------------------
function Read-Packages($machine) {
    foreach ($line in Get-SectionLines $machine 'packages') {
        $words = -split $line.Text
        if ($words.Count -lt 2 -or $words[0].StartsWith('*')) { continue }
        $parts = $words[0] -split '_'
        if ($parts.Count -ne 5) { throw "WindowsDouble: '$($words[0])' is not Name_Version_Arch_Resource_PublisherId" }
        $flags = $words | Select-Object -Skip 2
        $status = 'OK'
        foreach ($flag in $flags) { if ($flag -like 'status=*') { $status = $flag.Substring(7) } }
        $statusValue = $status -as [PackageStatus]
        if ($null -eq $statusValue) { throw "WindowsDouble: '$status' is not a package status (line $($line.Index + 1))" }
        [pscustomobject]@{
            Line = $line.Index; FullName = $words[0]; Name = $parts[0]; Version = $parts[1]; Architecture = $parts[2]
            ResourceId = $parts[3]; PublisherId = $parts[4]; Family = $parts[0] + '_' + $parts[4]
            Installed = $words[1] -eq 'installed'; LocalCopy = $flags -contains 'copy'
            NonRemovable = $flags -contains 'nonremovable'; IsFramework = $flags -contains 'framework'
            IsDevelopmentMode = $flags -contains 'devmode'; Sticky = $flags -contains 'sticky'
            Locked = $flags -contains 'locked'; Status = $statusValue
        }
    }
}

function Test-PackageDirective($machine, [string]$directive) {
    foreach ($line in Get-SectionLines $machine 'packages') {
        if ($line.Text -eq "*$directive" -or $line.Text.StartsWith("*$directive ")) { return $line.Text.Substring($directive.Length + 1).Trim() }
    }
}

# Microsoft.Windows.Appx.PackageManager.Commands.AppxPackage, with its documented properties.
function New-AppxPackageObject($package) {
    $object = [pscustomobject][ordered]@{
        Name                   = [string]$package.Name
        Publisher              = [string]('CN=' + $package.PublisherId)
        Architecture           = [ProcessorArchitecture]$package.Architecture
        ResourceId             = [string]$package.ResourceId
        Version                = [string]$package.Version
        PackageFullName        = [string]$package.FullName
        InstallLocation        = [string]('C:\Program Files\WindowsApps\' + $package.FullName)
        IsFramework            = [bool]$package.IsFramework
        PackageFamilyName      = [string]$package.Family
        PublisherId            = [string]$package.PublisherId
        PackageUserInformation = $null
        IsResourcePackage      = $false
        IsBundle               = $false
        IsDevelopmentMode      = [bool]$package.IsDevelopmentMode
        NonRemovable           = [bool]$package.NonRemovable
        Dependencies           = $null
        IsPartiallyStaged      = $false
        SignatureKind          = [PackageSignatureKind]::Store
        Status                 = [PackageStatus]$package.Status
    }
    $object.PSObject.TypeNames.Insert(0, 'Microsoft.Windows.Appx.PackageManager.Commands.AppxPackage')
    $object
}

# Rewrites the state word of one package line, as the stand-in does.
function Set-PackageInstalled($machine, $package, [bool]$installed) {
    $words = -split $machine.Lines[$package.Line]
    $words[1] = if ($installed) { 'installed' } else { 'removed' }
    $machine.Lines[$package.Line] = $words -join ' '
    $temporary = $script:ProfilePath + '.new'
    [System.IO.File]::WriteAllText($temporary, (($machine.Lines -join "`n") + "`n"), [System.Text.UTF8Encoding]::new($false))
    Move-Item -LiteralPath $temporary -Destination $script:ProfilePath -Force
}

# "*fail" makes every package query fail; "*warning TEXT" makes the first one of a run warn.
function Assert-PackageService($cmdlet, $machine) {
    $warning = Test-PackageDirective $machine 'warning'
    if ($warning -and -not $script:WarnedOnce) {
        $script:WarnedOnce = $true
        $cmdlet.WriteWarning($warning)
    }
    if ($null -ne (Test-PackageDirective $machine 'fail')) {
        $cmdlet.ThrowTerminatingError((New-ErrorRecord 'Deployment failed with HRESULT: 0x80073CF9' 'DeploymentError' InvalidOperation $null))
    }
}

# --- the shadowing functions ----------------------------------------------------------
function Get-CimInstance {
    [CmdletBinding()]
    param([Parameter(Position = 0, Mandatory)][string]$ClassName, [string]$Filter, [string]$Namespace)
    $failure = Get-QueryFailure $ClassName
    if ($failure -eq 'denied') {
        $PSCmdlet.WriteError((New-ErrorRecord 'Access denied ' 'HRESULT 0x80041003' PermissionDenied $ClassName))
        return
    }
    if ($failure -eq 'invalid' -or -not $script:Schemas.ContainsKey($ClassName)) {
        $PSCmdlet.WriteError((New-ErrorRecord 'Invalid class ' 'HRESULT 0x80041010' MetadataError $ClassName))
        return
    }
    $instances = @(Get-CimInstancesOf $ClassName)
    if ($Filter) {
        # The scripts filter on one property's value: WQL "Property=value".
        if ($Filter -notmatch "^\s*(\w+)\s*=\s*(?:'([^']*)'|(\S+))\s*$" -or -not $script:Schemas[$ClassName].Contains($Matches[1])) {
            $PSCmdlet.WriteError((New-ErrorRecord 'Invalid query ' 'HRESULT 0x80041017' InvalidArgument $Filter))
            return
        }
        $property = $Matches[1]
        $value = if ($null -ne $Matches[2]) { $Matches[2] } else { $Matches[3] }
        $instances = @($instances | Where-Object { "$($_.$property)" -eq $value })
    }
    $instances
}

function Get-AppxPackage {
    [CmdletBinding()]
    param([Parameter(Position = 0)][string]$Name = '*', [Parameter(Position = 1)][string]$Publisher = '*',
        [switch]$AllUsers, [PackageTypes]$PackageTypeFilter = [PackageTypes]'Main, Framework', [string]$User,
        [string]$Volume)
    $machine = Read-MachineProfile
    Assert-PackageService $PSCmdlet $machine
    foreach ($package in Read-Packages $machine) {
        $type = if ($package.IsFramework) { [PackageTypes]::Framework } else { [PackageTypes]::Main }
        if ($package.Installed -and $package.Name -like $Name -and ('CN=' + $package.PublisherId) -like $Publisher -and
            ($PackageTypeFilter -band $type)) {
            New-AppxPackageObject $package
        }
    }
}

function Remove-AppxPackage {
    [CmdletBinding()]
    param([Parameter(Position = 0, Mandatory)][string]$Package, [switch]$AllUsers, [switch]$PreserveApplicationData,
        [string]$User)
    $machine = Read-MachineProfile
    Assert-PackageService $PSCmdlet $machine
    $found = @(Read-Packages $machine | Where-Object { $_.Installed -and $_.FullName -eq $Package })
    if ($found.Count -eq 0 -or $found[0].Locked) {
        $PSCmdlet.ThrowTerminatingError((New-ErrorRecord "Deployment failed with HRESULT: 0x80073CFA, Removal failed. ($Package)" 'DeploymentError' InvalidOperation $Package))
    }
    if (-not $found[0].Sticky) { Set-PackageInstalled $machine $found[0] $false }
}

function Add-AppxPackage {
    [CmdletBinding()]
    param([Parameter(Position = 0)][string]$Path, [switch]$RegisterByFamilyName, [string[]]$MainPackage,
        [switch]$Register, [switch]$DisableDevelopmentMode, [switch]$ForceApplicationShutdown)
    $machine = Read-MachineProfile
    Assert-PackageService $PSCmdlet $machine
    if (-not $RegisterByFamilyName -or -not $MainPackage) {
        $PSCmdlet.ThrowTerminatingError((New-ErrorRecord 'the double registers by family name only' 'NotSupported' NotImplemented $Path))
    }
    $packages = @(Read-Packages $machine | Where-Object { $_.Family -eq $MainPackage[0] })
    if (@($packages | Where-Object Installed).Count -gt 0) { return }
    $copy = @($packages | Where-Object LocalCopy)
    if ($copy.Count -eq 0) {
        $PSCmdlet.ThrowTerminatingError((New-ErrorRecord "Deployment failed with HRESULT: 0x80073CF1, Package was not found. ($($MainPackage[0]))" 'DeploymentError' ObjectNotFound $MainPackage[0]))
    }
    Set-PackageInstalled $machine $copy[0] $true
}

function Get-NetAdapter {
    [CmdletBinding()]
    param([Parameter(Position = 0)][string[]]$Name = '*', [switch]$Physical, [switch]$IncludeHidden)
    foreach ($adapter in Get-CimInstancesOf 'MSFT_NetAdapter') {
        $named = @($Name | Where-Object { $adapter.Name -like $_ }).Count -gt 0
        if ($named -and (-not $Physical -or $adapter.ConnectorPresent) -and ($IncludeHidden -or -not $adapter.Hidden)) {
            $adapter
        }
    }
}

# System.Diagnostics.Process, with the properties the double can know; sorted by name
# as the cmdlet returns them. A name without a process is a non-terminating error.
function Get-Process {
    [CmdletBinding()]
    param([Parameter(Position = 0)][string[]]$Name = '*')
    $processes = foreach ($section in (Read-MachineProfile).Sections) {
        if ($section.Header -ne 'process') { continue }
        $values = @{}
        foreach ($entry in $section.Lines) {
            $at = $entry.Text.IndexOf('=')
            $values[$entry.Text.Substring(0, $at)] = $entry.Text.Substring($at + 1)
        }
        $process = [pscustomobject][ordered]@{ Id = [int]$values['Id']; ProcessName = [string]$values['ProcessName']; SessionId = [int]1 }
        $process.PSObject.TypeNames.Insert(0, 'System.Diagnostics.Process')
        $process
    }
    foreach ($wanted in $Name) {
        $matching = @($processes | Where-Object { $_.ProcessName -like $wanted })
        if ($matching.Count -eq 0 -and -not [System.Management.Automation.WildcardPattern]::ContainsWildcardCharacters($wanted)) {
            $PSCmdlet.WriteError((New-ErrorRecord "Cannot find a process with the name `"$wanted`". Verify the process name and call the cmdlet again." 'NoProcessFoundForGivenName' ObjectNotFound $wanted))
        }
    }
    $processes | Where-Object { $process = $_; @($Name | Where-Object { $process.ProcessName -like $_ }).Count -gt 0 } |
        Sort-Object ProcessName, Id
}

Export-ModuleMember -Function Get-CimInstance, Get-AppxPackage, Remove-AppxPackage, Add-AppxPackage, Get-NetAdapter, Get-Process
