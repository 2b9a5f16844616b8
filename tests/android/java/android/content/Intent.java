// A stand-in for the phone's Intent class: it writes down every call the share seam makes.
package android.content;

public class Intent {
  public static final String ACTION_SEND = "android.intent.action.SEND";
  public static final String EXTRA_TEXT = "android.intent.extra.TEXT";
  public static final String EXTRA_SUBJECT = "android.intent.extra.SUBJECT";

  private static final StringBuilder log = new StringBuilder();
  private final String name;

  public Intent() { this("intent"); }
  private Intent(String name) {
    this.name = name;
    note("new " + name);
  }

  static void note(String line) { log.append(line).append('\n'); }

  /** Every call written down since the last take, one a line; starts a new log. */
  public static String takeLog() {
    String s = log.toString();
    log.setLength(0);
    return s;
  }

  public Intent setAction(String action) {
    note(name + ".setAction " + action);
    return this;
  }
  public Intent setType(String type) {
    note(name + ".setType " + type);
    return this;
  }
  public Intent putExtra(String key, String value) {
    note(name + ".putExtra " + key + " = " + value);
    return this;
  }
  public static Intent createChooser(Intent target, CharSequence title) {
    note("createChooser " + target.name + " \"" + title + "\"");
    return new Intent("chooser");
  }
  public String name() { return name; }
}
