# The program runs Windows PowerShell 5.1, so its scripts may use nothing newer.
# Parses each file with PowerShell's own parser and walks the syntax tree: it
# refuses what 5.1 cannot parse or run (the ?? and ??= operators, ?. and ?[],
# the ternary, the pipeline chains && and ||, background &, clean blocks) and any
# command or parameter that is not in the table of what 5.1 has.
#   pwsh -NoProfile -File Test-WindowsPowerShell51.ps1 FILE...
# Exit 0: every file is 5.1 PowerShell; 1: a refusal (file:line:column: what).
using namespace System.Management.Automation.Language
param([Parameter(Mandatory, ValueFromRemainingArguments)][string[]]$Path)
Set-StrictMode -Version Latest
$ErrorActionPreference = 'Stop'
# The commands the scripts call and every parameter each has in 5.1 (common
# parameters apart). ForEach-Object -Parallel, Sort-Object -Top and -Stable,
# Select-Object -SkipIndex and -CaseInsensitive came later, so they are absent.
$known = @{
    'ForEach-Object'     = 'Process Begin End RemainingScripts MemberName ArgumentList InputObject'
    'Where-Object'       = 'FilterScript Property Value InputObject EQ CEQ NE CNE GT CGT LT CLT GE CGE LE CLE Like CLike
        NotLike CNotLike Match CMatch NotMatch CNotMatch Contains CContains NotContains CNotContains In CIn NotIn CNotIn
        Is IsNot'
    'Sort-Object'        = 'Property Descending Unique CaseSensitive Culture InputObject'
    'Select-Object'      = 'Property ExcludeProperty ExpandProperty Unique Last First Skip SkipLast Wait Index InputObject'
    'Get-CimInstance'    = 'ClassName Filter Namespace ComputerName CimSession Property KeyOnly Shallow OperationTimeoutSec
        Query QueryDialect ResourceUri InputObject'
    'Get-AppxPackage'    = 'Name Publisher AllUsers PackageTypeFilter User Volume'
    'Add-AppxPackage'    = 'Path DependencyPath ForceApplicationShutdown ForceTargetApplicationShutdown
        ForceUpdateFromAnyVersion InstallAllResources Register RegisterByFamilyName MainPackage OptionalPackages
        DisableDevelopmentMode Update Volume ExternalPackages RetainFilesOnFailure DeferRegistrationWhenPackagesAreInUse
        StageInPlace AppInstallerFile'
    'Remove-AppxPackage' = 'Package AllUsers PreserveApplicationData PreserveRoamableApplicationData User'
    'Get-NetAdapter'     = 'Name InterfaceDescription InterfaceIndex IncludeHidden Physical CimSession ThrottleLimit AsJob'
    'Get-Process'        = 'Name Id InputObject ComputerName Module FileVersionInfo IncludeUserName'
}
$common = 'Verbose Debug ErrorAction WarningAction InformationAction ErrorVariable WarningVariable InformationVariable
    OutVariable OutBuffer PipelineVariable' -split '\s+'

$refusals = [System.Collections.Generic.List[string]]::new()
function Refuse([string]$file, $extent, [string]$what) {
    $refusals.Add("${file}:$($extent.StartLineNumber):$($extent.StartColumnNumber): $what")
}

foreach ($file in $Path) {
    $tokens = $null
    $errors = $null
    $tree = [Parser]::ParseFile((Resolve-Path -LiteralPath $file).Path, [ref]$tokens, [ref]$errors)
    foreach ($e in $errors) { Refuse $file $e.Extent "does not parse: $($e.Message)" }
    # Functions the script defines itself may be called as it likes.
    $ownFunctions = @($tree.FindAll({ $args[0] -is [FunctionDefinitionAst] }, $true) | ForEach-Object Name)
    foreach ($node in $tree.FindAll({ $true }, $true)) {
        switch ($node) {
            { $_ -is [BinaryExpressionAst] -and $_.Operator -eq [TokenKind]::QuestionQuestion } {
                Refuse $file $_.Extent "the ?? operator is newer than 5.1"
            }
            { $_ -is [AssignmentStatementAst] -and $_.Operator -eq [TokenKind]::QuestionQuestionEquals } {
                Refuse $file $_.Extent "the ??= operator is newer than 5.1"
            }
            { $_ -is [MemberExpressionAst] -and $_.NullConditional } {
                Refuse $file $_.Extent "the ?. operator is newer than 5.1"
            }
            { $_ -is [IndexExpressionAst] -and $_.NullConditional } {
                Refuse $file $_.Extent "the ?[] operator is newer than 5.1"
            }
            { $_ -is [TernaryExpressionAst] } { Refuse $file $_.Extent "the ternary operator is newer than 5.1" }
            { $_ -is [PipelineChainAst] } { Refuse $file $_.Extent "the pipeline chains && and || are newer than 5.1" }
            { $_ -is [PipelineAst] -and $_.Background } { Refuse $file $_.Extent "the background operator & is newer than 5.1" }
            { $_ -is [ScriptBlockAst] -and $null -ne $_.CleanBlock } { Refuse $file $_.Extent "clean blocks are newer than 5.1" }
            { $_ -is [CommandAst] } {
                $name = $_.GetCommandName()
                if ($null -eq $name) { Refuse $file $_.Extent "a command whose name is not written out"; break }
                if ($ownFunctions -contains $name) { break }
                if (-not $known.ContainsKey($name)) { Refuse $file $_.Extent "the command $name is not known to be in 5.1"; break }
                $parameters = $known[$name] -split '\s+'
                foreach ($element in $_.CommandElements) {
                    if ($element -is [CommandParameterAst] -and $parameters -notcontains $element.ParameterName -and
                        $common -notcontains $element.ParameterName) {
                        Refuse $file $element.Extent "$name has no parameter -$($element.ParameterName) in 5.1"
                    }
                }
            }
        }
    }
}
$refusals | ForEach-Object { [Console]::WriteLine($_) }
if ($refusals.Count) { exit 1 }
[Console]::WriteLine("$($Path.Count) scripts use only Windows PowerShell 5.1")
