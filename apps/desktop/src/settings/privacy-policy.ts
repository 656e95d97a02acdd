// The privacy policy, whole, in Korean and in English. The settings page shows it under its row; the
// same text, with later changes, is on the web site.
import type { UiLocale } from '../shared/text/i18n';

export interface PolicySection {
  title: string;
  body: string[];
}

export interface Policy {
  title: string;
  effective: string;
  sections: PolicySection[];
}

// The product's web site, as the website row shows it and the policy names it.
export const SITE_HOST = 'kestovan.app';
export const CONTACT_EMAIL = 'support@kestovan.app';

const korean: Policy = {
  title: '개인정보 처리방침',
  effective: '2026년 10월 9일 기준 · 최신본은 웹사이트에 있습니다.',
  sections: [
    {
      title: '요약',
      body: [
        'KESTOVAN은 개인정보를 수집하지 않으며, 운영자의 서버로 어떤 정보도 보내지 않습니다.',
        '계정, 회원 가입, 로그인, 광고, 사용 분석이 없습니다.',
      ],
    },
    {
      title: '이 PC에 저장하는 정보',
      body: [
        '아래 정보는 이 PC에만 저장됩니다.',
        '버튼과 설정: 이름, 아이콘, 동작, 글자 입력 버튼에 넣은 글, 패드 배치, 단축키, 테마.',
        '이전 버전이 작업 환경과 탭 보관함에 남긴 정보: 앱 경로, 창 위치, 기기 값, 웹 주소.',
        '실행 기록(시각, 버튼 이름, 결과), 로그 파일 ostrel.log, 창을 그리는 WebView2의 데이터.',
        '저장 위치는 %APPDATA%\\com.ostrel.desktop이며, WebView2의 데이터는 %LOCALAPPDATA%\\com.ostrel.desktop에 있습니다.',
      ],
    },
    {
      title: '화면·클립보드·파일',
      body: [
        '화면 캡처, 색 고르기, 클립보드 버튼은 누를 때에만 화면과 클립보드를 사용합니다. 캡처한 이미지는 클립보드나 직접 고른 폴더에만 저장됩니다.',
        '파일, 폴더, 프로그램을 열거나 배경화면을 바꿀 때는 직접 고른 경로만 사용합니다.',
      ],
    },
    {
      title: '인터넷 연결',
      body: [
        'KESTOVAN은 운영자의 서버로 아무것도 보내지 않으며, 업데이트를 스스로 확인하지 않습니다.',
        '웹사이트 열기 버튼을 편집하는 동안에는 아이콘을 가져오려고 입력한 사이트에 접속합니다. 이때 그 사이트는 이 PC의 인터넷 주소와 프로그램 이름, 버전을 알 수 있습니다. 버튼을 실행할 때는 접속하지 않습니다.',
        '웹사이트 버튼과 설정 화면의 링크는 기본 브라우저에서 열립니다.',
        '설치 프로그램은 WebView2 런타임이 없으면 Microsoft에서 받아 설치합니다. Microsoft Store에서 설치한 경우 설치와 업데이트는 Microsoft가 맡습니다.',
      ],
    },
    {
      title: '이 웹사이트',
      body: [
        'KESTOVAN 웹사이트는 쿠키와 방문 분석을 사용하지 않습니다. 다만 웹사이트를 호스팅하는 업체가 접속한 인터넷 주소 같은 연결 정보를 처리할 수 있습니다.',
      ],
    },
    {
      title: '정보 삭제',
      body: [
        '제거할 때 앱 데이터도 삭제하도록 고르거나, KESTOVAN을 종료한 뒤 위의 두 폴더를 지우면 모든 정보가 사라집니다.',
      ],
    },
    {
      title: '문의와 변경',
      body: [
        `만든 곳: KESTOVAN 팀 · 이메일: ${CONTACT_EMAIL}`,
        '사용법과 자주 겪는 문제는 웹사이트의 지원 페이지에서 안내합니다.',
        '이 방침이 바뀌면 웹사이트의 방침에 새 시행일과 함께 알립니다.',
      ],
    },
  ],
};

const english: Policy = {
  title: 'Privacy policy',
  effective: 'As of October 9, 2026 · The latest version is on the website.',
  sections: [
    {
      title: 'In short',
      body: [
        'KESTOVAN collects no personal data and sends nothing to a server run by its maker.',
        'There is no account, sign-up, login, advertising or usage analytics.',
      ],
    },
    {
      title: 'What is stored on this PC',
      body: [
        'The following is kept on this PC only.',
        'Buttons and settings: names, icons, actions, the text of typing buttons, the pad layout, shortcuts and the theme.',
        'What earlier versions kept for workspaces and the tab shelf: app paths, window positions, device values and web addresses.',
        'The record of runs (time, button name and result), the log file ostrel.log, and the data of WebView2, which draws the windows.',
        'It is stored in %APPDATA%\\com.ostrel.desktop, and the WebView2 data in %LOCALAPPDATA%\\com.ostrel.desktop.',
      ],
    },
    {
      title: 'Screen, clipboard and files',
      body: [
        'Capture, color picker and clipboard buttons use the screen and the clipboard only when you press them. Captures go only to the clipboard or to a folder you chose.',
        'Opening files, folders and programs, and changing the wallpaper, use only paths you chose.',
      ],
    },
    {
      title: 'Internet',
      body: [
        'KESTOVAN sends nothing to a server of its maker and does not check for updates by itself.',
        "While you edit a website button, KESTOVAN visits the site you typed to fetch its icon; that site can see your PC's internet address and the program's name and version. Running the button does not visit it.",
        'Website buttons and the links in Settings open in your default browser.',
        'When the WebView2 runtime is missing, the installer downloads it from Microsoft. Installs from the Microsoft Store are installed and updated by Microsoft.',
      ],
    },
    {
      title: 'This website',
      body: [
        'The KESTOVAN website uses no cookies or analytics. Its hosting provider may process connection data such as internet addresses.',
      ],
    },
    {
      title: 'Deleting your data',
      body: [
        'Choose to delete the app data when you uninstall, or quit KESTOVAN and delete the two folders above, and everything is gone.',
      ],
    },
    {
      title: 'Contact and changes',
      body: [
        `Made by the KESTOVAN team · Email: ${CONTACT_EMAIL}`,
        'The support page on the website has how-tos and answers to common problems.',
        'If this policy changes, the policy on the website announces it with a new effective date.',
      ],
    },
  ],
};

export function privacyPolicy(locale: UiLocale): Policy {
  return locale === 'ko' ? korean : english;
}
