-- Audio from a script: a source added at run time, its settings, playing a
-- clip by the frame clock, the listener's volume, removing the source. The
-- runner gives `toneClip` (a mono clip of 0.5 s) and calls afterFrames()
-- once 20 frames of 1/60 s have run.

check(toneClip.length == 0.5 and toneClip.channels == 1 and toneClip.frequency == 1000 and toneClip.samples == 500,
      "the clip's length, channels, frequency and samples")

speaker = GameObject("Speaker")
source = speaker:AddComponent("AudioSource")
check(source.volume == 1 and source.spatialBlend == 0 and source.playOnAwake and not source.loop, "defaults")
check(source.rolloffMode == AudioRolloffMode.Logarithmic and source.minDistance == 1 and source.maxDistance == 500,
      "roll-off defaults")
source.clip = toneClip
source.volume = 0.25
source.spatialBlend = 1
source.rolloffMode = AudioRolloffMode.Linear
source.minDistance = 10
source.maxDistance = 10.5
source.mute = true
check(source.clip == toneClip and source.volume == 0.25 and source.spatialBlend == 1, "settings kept")
check(source.rolloffMode == AudioRolloffMode.Linear and source.minDistance == 10 and source.maxDistance == 10.5,
      "roll-off kept")
source.volume = 3
check(source.volume == 1, "volume pulled into 0..1")
says(function() source.volume = "loud" end, "number expected")
says(function() source.isPlaying = true end, "read-only")

source:Play()
check(source.isPlaying and source.time == 0, "playing from the start")

AudioListener.volume = 0.5
check(AudioListener.volume == 0.5, "listener volume")
AudioListener.volume = 1

function afterFrames()
    check(source.isPlaying and near(source.time, 20 / 60, 1e-4), "time by the frame clock: " .. source.time)
    source.time = 0.1
    check(near(source.time, 0.1), "time set")
    source:Stop()
    check(not source.isPlaying and source.time == 0, "stopped")
    Object.DestroyImmediate(source)
    check(speaker:GetComponent("AudioSource") == nil, "removed")
end
