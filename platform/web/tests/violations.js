// Run in the page before its own scripts: what the page's policy refuses
// becomes an error of the page, which fails the test. Every engine reports
// it so, at once; the engines' own reports of it (console messages, and in
// Firefox page errors, some of them late) are left out: enginesOwnReport.
export function reportViolations() {
  document.addEventListener('securitypolicyviolation', (event) => {
    console.error(`refused by the page's policy: ${event.effectiveDirective} ${event.blockedURI}`);
  });
}

export const enginesOwnReport = /Content.Security.Policy/i;
