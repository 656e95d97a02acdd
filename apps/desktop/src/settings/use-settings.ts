// The settings page's values and what changes them: the four values read at once, each change
// applied at once with the failure line under the page, Escape closing the page, and the room the
// failure line keeps free under the page body.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { api, errorMessage, type HotkeyState, type SitePage } from '../shared/api';
import { localeStore, type UiLocale } from '../shared/text/i18n';
import { themeStore, type ThemeChoice } from '../shared/theme';
import type { About } from '../shared/types';

type Updating = 'bar' | 'pad' | 'autostart' | 'theme' | 'language' | null;

// Room kept free under the page body beside the failure line's own height.
const FAILURE_ROOM = 48;

export function useSettings(onClose: () => void) {
  const [about, setAbout] = useState<About | null>(null);
  const [autostart, setAutostart] = useState(false);
  const [barKeys, setBarKeys] = useState('');
  const [padKeys, setPadKeys] = useState('');
  const [barError, setBarError] = useState('');
  const [padError, setPadError] = useState('');
  const [ready, setReady] = useState(false);
  const [updating, setUpdating] = useState<Updating>(null);
  const [failure, setFailure] = useState<string | null>(null);
  // Read when a key arrives rather than when the Escape listener was made: the field reports the end
  // of its recording from an effect, and an Escape pressed right after must not meet a listener that
  // still sees it recording.
  const recording = useRef(false);
  const setRecording = useCallback((value: boolean) => {
    recording.current = value;
  }, []);

  const fail = useCallback((error: unknown) => setFailure(errorMessage(error)), []);

  // The four values at once; the page is ready only when all four answered.
  const loadSettings = useCallback(async () => {
    setFailure(null);
    setReady(false);
    try {
      const [on, barState, padState, aboutValue] = await Promise.all([
        api.getAutostart(),
        api.getBarHotkey(),
        api.getPadHotkey(),
        api.about(),
      ]);
      setAutostart(on);
      setBarKeys(barState.keys ?? '');
      setBarError(barState.error ?? '');
      setPadKeys(padState.keys ?? '');
      setPadError(padState.error ?? '');
      setAbout(aboutValue);
      setReady(true);
    } catch (error) {
      fail(error);
    }
  }, [fail]);

  useEffect(() => {
    void loadSettings();
  }, [loadSettings]);

  const toggleAutostart = async () => {
    const previous = autostart;
    const wanted = !previous;
    setFailure(null);
    setUpdating('autostart');
    setAutostart(wanted);
    try {
      await api.setAutostart(wanted);
      setAutostart(await api.getAutostart());
    } catch (error) {
      setAutostart(previous);
      fail(error);
    } finally {
      setUpdating(null);
    }
  };

  const chooseLanguage = async (value: string) => {
    if (value !== 'ko' && value !== 'en') return;
    setFailure(null);
    setUpdating('language');
    try {
      await localeStore.set(value as UiLocale);
    } catch (error) {
      fail(error);
    } finally {
      setUpdating(null);
    }
  };

  const chooseTheme = async (value: string) => {
    setFailure(null);
    setUpdating('theme');
    try {
      await themeStore.set(value as ThemeChoice);
    } catch (error) {
      fail(error);
    } finally {
      setUpdating(null);
    }
  };

  const setKeys = async (
    which: 'bar' | 'pad',
    keys: string,
    send: (keys: string | null) => Promise<HotkeyState>,
    show: (keys: string) => void,
    refuse: (error: string) => void,
  ) => {
    setUpdating(which);
    setFailure(null);
    try {
      const answer = await send(keys === '' ? null : keys);
      show(answer.keys ?? '');
      refuse(answer.error ?? '');
    } catch (error) {
      // A refused key keeps the old one working: only the row's message changes.
      refuse(errorMessage(error));
    } finally {
      setUpdating(null);
    }
  };

  const openSite = (page: SitePage) => {
    setFailure(null);
    api.openSite(page).catch(fail);
  };

  const openFolder = () => {
    setFailure(null);
    api.openDataFolder().catch(fail);
  };

  const saveUsageLog = () => {
    setFailure(null);
    api.saveUsageLog().catch(fail);
  };

  // Escape anywhere closes the page, unless something else took the key or needs it.
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented || event.isComposing || recording.current) return;
      if (document.querySelector('dialog[open]')) return;
      onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  // The failure line floats over the bottom of the column; the body keeps room for it.
  const body = useRef<HTMLDivElement>(null);
  const failureLine = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const element = failureLine.current;
    const page = body.current;
    if (!page) return;
    if (!element) {
      page.style.removeProperty('--feedback-height');
      return;
    }
    const keepRoom = () => page.style.setProperty('--feedback-height', `${element.offsetHeight + FAILURE_ROOM}px`);
    keepRoom();
    const observer = new ResizeObserver(keepRoom);
    observer.observe(element);
    return () => observer.disconnect();
  }, [failure]);

  return {
    about,
    autostart,
    barKeys,
    padKeys,
    barError,
    padError,
    setBarKeys,
    setPadKeys,
    setBarError,
    setPadError,
    ready,
    updating,
    failure,
    fail,
    setRecording,
    loadSettings,
    toggleAutostart,
    chooseLanguage,
    chooseTheme,
    setKeys,
    openSite,
    openFolder,
    saveUsageLog,
    body,
    failureLine,
  };
}
