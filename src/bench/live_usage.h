// The live usage sampler: CPU, the busiest GPU 3D engine and RAM.
#pragma once

// Opens the GPU engine counter query and takes its first collection.
void OpenGpuCounterQuery();
void CloseGpuCounterQuery();
void SampleLiveUsage();
