// A stand-in for the host activity: it writes down what it is asked to start, or throws when a
// test wants the phone to refuse.
package android.content;

public class StandInActivity {
  private final boolean refuse;

  public StandInActivity(boolean refuse) { this.refuse = refuse; }

  public void startActivity(Intent intent) {
    if (refuse) throw new IllegalStateException("no activity to handle the intent");
    Intent.note("startActivity " + intent.name());
  }
}
