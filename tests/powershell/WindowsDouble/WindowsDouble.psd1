@{
    RootModule        = 'WindowsDouble.psm1'
    ModuleVersion     = '1.0.0'
    GUID              = '3b0f7c2e-5d41-4a8e-9f6b-2c7d1e8a9b40'
    Description       = 'The Windows cmdlets the program''s scripts call, answering from a machine profile.'
    PowerShellVersion = '7.0'
    # Listed, so that PowerShell loads the module by itself at the first of these
    # commands: a script runs exactly as the program passes it.
    FunctionsToExport = @('Get-CimInstance', 'Get-AppxPackage', 'Remove-AppxPackage', 'Add-AppxPackage',
        'Get-NetAdapter', 'Get-Process')
    CmdletsToExport   = @()
    VariablesToExport = @()
    AliasesToExport   = @()
}
