// An activity that cannot start anything: it has no startActivity at all.
public class StrangeActivity {}
