// The reference for the page benchmark: React rendering one heading, nothing else.
import { createRoot } from 'react-dom/client';

createRoot(document.getElementById('app')!).render(<h1 data-page="home">KESTOVAN</h1>);
