// The page's own words (the game draws its own texts), in English and Korean, and the choice of
// language: the page's ?lang= option, else the language the player chose in the game (its
// "DataLanguage" setting, remembered here for the moments before the game has opened its store),
// else the browser's preferred languages, else English.
'use strict';
// eslint-disable-next-line no-unused-vars
const pageTexts = (() => {
  // Key -> the text in each language; {name} is filled in from the values given with the key.
  const TEXTS = {
    loading: { en: 'Loading…', ko: '불러오는 중…' },
    loadingShare: { en: 'Loading {percent} %', ko: '불러오는 중 {percent}%' },
    loadFailed: {
      en: 'The game could not be downloaded. Check the connection, then reload the page.',
      ko: '게임을 내려받지 못했습니다. 인터넷 연결을 확인한 뒤 페이지를 새로고침해 주세요.',
    },
    close: { en: 'Close', ko: '닫기' },
    updateReady: { en: 'A new version is ready: tap to reload', ko: '새 버전이 준비되었습니다. 눌러서 새로고침' },
    reloading: { en: 'Reloading…', ko: '새로고침하는 중…' },
    openElsewhere: { en: 'Quillfire is open in another tab.', ko: 'Quillfire가 다른 탭에서 열려 있습니다.' },
    takenOver: { en: 'Quillfire was taken over by another tab.', ko: 'Quillfire가 다른 탭으로 넘어갔습니다.' },
    playHere: { en: 'Play here', ko: '여기서 플레이' },
    turnUpright: { en: 'Turn your phone upright to play', ko: '휴대폰을 세로로 돌려서 플레이해 주세요' },
    speedIgnored: {
      en: 'The option speed={value} was ignored: it takes a whole number from 1 to 16.',
      ko: 'speed={value} 옵션은 무시되었습니다. 1부터 16까지의 정수만 쓸 수 있습니다.',
    },
    storeRefused: {
      en: 'This browser does not keep your progress (private browsing or no space left): ' +
          'it lasts only until the page closes.',
      ko: '이 브라우저에는 진행 상황이 저장되지 않습니다(시크릿 모드이거나 저장 공간이 부족합니다). ' +
          '페이지를 닫으면 사라집니다.',
    },
    gameStopped: { en: 'The game stopped: {message}', ko: '게임이 멈췄습니다: {message}' },
    watchFailed: {
      en: 'The run to watch could not be downloaded ({error}).',
      ko: '볼 기록을 내려받지 못했습니다({error}).',
    },
  };
  const LANGUAGES = ['en', 'ko'];
  // The game's choice as last seen, for the next visit's first moments.
  const REMEMBERED = 'quillfire-language';
  // What the game stores under "DataLanguage": 0 English, 1 Korean.
  const STORED = ['en', 'ko'];

  const known = (language) => (LANGUAGES.includes(language) ? language : null);
  const fromUrl = () => known(new URLSearchParams(location.search).get('lang'));
  const remembered = () => {
    try {
      return known(localStorage.getItem(REMEMBERED));
    } catch (error) {
      return null; // storage refused: the browser's language decides
    }
  };
  // The first of the browser's languages that the page has texts for ("ko-KR" is Korean).
  const fromBrowser = () => {
    const wanted = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ''];
    for (const tag of wanted) {
      const language = known(String(tag).toLowerCase().split('-')[0]);
      if (language) return language;
    }
    return null;
  };

  let stored = null;
  const chosen = () => fromUrl() || stored || remembered() || fromBrowser() || 'en';

  const text = (key, values = {}) => {
    const entry = TEXTS[key];
    if (!entry) return key;
    return entry[chosen()].replace(/\{(\w+)\}/g, (whole, name) => (name in values ? String(values[name]) : whole));
  };

  // Writes an element's text from its data-text key (and data-values, JSON), and its aria-label
  // from data-label.
  const render = (element) => {
    if (element.dataset.text) {
      const values = element.dataset.values ? JSON.parse(element.dataset.values) : {};
      element.textContent = text(element.dataset.text, values);
    }
    if (element.dataset.label) element.setAttribute('aria-label', text(element.dataset.label));
  };
  // Gives `element` the text of `key`, kept in the page's language when that changes.
  const show = (element, key, values) => {
    element.dataset.text = key;
    if (values) element.dataset.values = JSON.stringify(values);
    else delete element.dataset.values;
    render(element);
  };
  let applied = null;
  const apply = () => {
    applied = chosen();
    document.documentElement.lang = applied;
    document.querySelectorAll('[data-text], [data-label]').forEach(render);
  };
  // The game's stored language (the value of "DataLanguage"); the page follows a change of it.
  const setStored = (value) => {
    const language = STORED[value] || 'en';
    if (language === stored) return;
    stored = language;
    try {
      localStorage.setItem(REMEMBERED, language);
    } catch (error) {
      // storage refused: nothing to remember it in
    }
    if (chosen() !== applied) apply();
  };
  return { TEXTS, LANGUAGES, chosen, fromBrowser, text, show, apply, setStored };
})();
