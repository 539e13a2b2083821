package com.quillnestgames.duskledger;

/** The host activity's services as the game calls them: all of them, each recording its call. */
public final class duskledgerhidden extends CompleteHost {
  private duskledgerhidden() {}
}
