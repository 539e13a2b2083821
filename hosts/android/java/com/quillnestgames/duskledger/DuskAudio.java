package com.quillnestgames.duskledger;

import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.util.Log;
import java.io.IOException;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;

/**
 * The game's sound on a phone. libduskledger.so calls these static methods from the GL thread:
 * one music track on MediaPlayer, one-shot effects on SoundPool. Paths are files in the folder
 * the app unpacked its assets to (the one given to DuskRenderer.nativeSetAssetsDir).
 *
 * <p>Needs API 21 (SoundPool.Builder). Keep the names and signatures: the library looks them up
 * by name, and a method it cannot find is simply never called.
 */
public final class DuskAudio {
  private static final String TAG = "duskledger";
  private static final int MAX_EFFECT_STREAMS = 8;

  private static MediaPlayer music;
  private static boolean musicPaused;
  private static float musicVolume = 1f;

  private static SoundPool effects;
  private static float effectsVolume = 1f;
  private static final Map<String, Integer> sampleOfPath = new HashMap<>();
  private static final Set<Integer> loaded = new HashSet<>();
  // SoundPool loads in the background; an effect asked for before its sample is ready plays
  // as soon as it is.
  private static final Set<Integer> playWhenLoaded = new HashSet<>();

  private DuskAudio() {}

  /** Starts a track, replacing the one playing. */
  public static synchronized void playMusic(String path, boolean loop) {
    releaseMusic();
    MediaPlayer player = new MediaPlayer();
    try {
      player.setDataSource(path);
      player.setLooping(loop);
      player.setVolume(musicVolume, musicVolume);
      player.prepare();
      player.start();
      music = player;
    } catch (IOException | RuntimeException e) {
      Log.w(TAG, "music " + path + " cannot play: " + e);
      player.release();
    }
  }

  public static synchronized void pauseMusic() {
    if (music != null && music.isPlaying()) {
      music.pause();
      musicPaused = true;
    }
  }

  /** Resumes where pauseMusic stopped; a track that was never paused is left alone. */
  public static synchronized void resumeMusic() {
    if (music != null && musicPaused) {
      music.start();
      musicPaused = false;
    }
  }

  public static synchronized void setMusicVolume(float volume) {
    musicVolume = volume;
    if (music != null) music.setVolume(volume, volume);
  }

  public static synchronized void playEffect(String path) {
    SoundPool pool = effectPool();
    Integer sample = sampleOfPath.get(path);
    if (sample == null) {
      sample = pool.load(path, 1);
      if (sample == 0) {
        Log.w(TAG, "effect " + path + " cannot load");
        return;
      }
      sampleOfPath.put(path, sample);
    }
    if (loaded.contains(sample)) {
      pool.play(sample, effectsVolume, effectsVolume, 1, 0, 1f);
    } else {
      playWhenLoaded.add(sample);
    }
  }

  /** Applies to effects started from now on (they are short). */
  public static synchronized void setEffectsVolume(float volume) {
    effectsVolume = volume;
  }

  private static SoundPool effectPool() {
    if (effects == null) {
      AudioAttributes attributes = new AudioAttributes.Builder()
          .setUsage(AudioAttributes.USAGE_GAME)
          .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
          .build();
      effects = new SoundPool.Builder().setMaxStreams(MAX_EFFECT_STREAMS).setAudioAttributes(attributes).build();
      effects.setOnLoadCompleteListener(DuskAudio::onSampleLoaded);
    }
    return effects;
  }

  // On the main thread, when a sample has been decoded.
  private static synchronized void onSampleLoaded(SoundPool pool, int sample, int status) {
    if (status != 0) {
      Log.w(TAG, "effect sample " + sample + " failed to load (" + status + ")");
      playWhenLoaded.remove(sample);
      return;
    }
    loaded.add(sample);
    if (playWhenLoaded.remove(sample)) pool.play(sample, effectsVolume, effectsVolume, 1, 0, 1f);
  }

  private static void releaseMusic() {
    if (music != null) {
      music.release();
      music = null;
    }
    musicPaused = false;
  }
}
