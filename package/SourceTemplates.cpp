#include "package/SourceTemplates.h"

namespace tavrin::package {

namespace {

constexpr Condition always = Condition::Always;
constexpr Condition withAudio = Condition::WithAudio;
constexpr Condition size64 = Condition::Size64;
constexpr Condition size128 = Condition::Size128;
constexpr Condition otherSize = Condition::OtherSize;

// The tables keep one row per line, numbered, so that each can be read against
// the template text; the formatter would break them apart.
// clang-format off
// "splash.uc"
constexpr TemplateRow kSplash[] = {
    {always, R"(class Splash expands Mutator config;       )"}, // 1
    {always, R"(var config string CaptionLineOne;          )"}, // 2
    {always, R"(var config string CaptionLineTwo;          )"}, // 3
    {always, R"(var config string CaptionLineThree;        )"}, // 4
    {always, R"(var config string CaptionLineFour;         )"}, // 5
    {always, R"( function PreBeginPlay() {               )"}, // 6
    {always, R"(  local SplashNotify s;                   )"}, // 7
    {always, R"(  s = spawn(class')", packageName, R"(.SplashNotify)" R"(')" R"();   )"}, // 8
    {always, R"(  s.CaptionLineOne = CaptionLineOne;      )"}, // 9
    {always, R"(  s.CaptionLineTwo = CaptionLineTwo;        )"}, // 10
    {always, R"(  s.CaptionLineThree = CaptionLineThree;    )"}, // 11
    {always, R"(  s.CaptionLineFour = CaptionLineFour;      )"}, // 12
    {always, R"(  }                                       )"}, // 13
    {always, R"(defaultproperties                    )"}, // 14
    {always, R"({                                  )"}, // 15
    {always, R"(}                                    )"}, // 16
};

// "SplashHUDMutator.uc"
constexpr TemplateRow kSplashHudMutator[] = {
    {always, R"(class SplashHUDMutator expands Mutator;       )"}, // 1
    {always, R"( #exec TEXTURE IMPORT FILE="Textures\logo.pcx" NAME="KestalLogo" MIPS=OFF FLAGS=2 )"}, // 2
    {withAudio, R"( #exec AUDIO IMPORT FILE="Sounds\audio.wav" NAME="KestalVoice"                                        )"}, // 3
    {always, R"( var PlayerPawn Player;          )"}, // 4
    {always, R"( var bool bDrawSplash;            )"}, // 5
    {always, R"(var string CaptionLineOne;         )"}, // 6
    {always, R"(var string CaptionLineTwo;          )"}, // 7
    {always, R"(var string CaptionLineThree;         )"}, // 8
    {always, R"(var string CaptionLineFour;          )"}, // 9
    {always, R"( var enum EDrawState {              )"}, // 10
    {always, R"(  DRAW_BLANK,                      )"}, // 11
    {always, R"(  DRAW_FADE_IN,                    )"}, // 12
    {always, R"(  DRAW_DISPLAY,                    )"}, // 13
    {always, R"(  DRAW_FADE_OUT,                   )"}, // 14
    {always, R"(  DRAW_DONE                        )"}, // 15
    {always, R"( } DrawState;                     )"}, // 16
    {always, R"( var float DrawTime;               )"}, // 17
    {always, R"( var float DrawTick;                )"}, // 18
    {always, R"( simulated function PostRender(canvas Canvas) {      )"}, // 19
    {always, R"(  Super.PostRender(Canvas);                    )"}, // 20
    {always, R"(   if (Player != None)                         )"}, // 21
    {always, R"(    if (Player.PlayerReplicationInfo != None)    )"}, // 22
    {always, R"(     if (DrawState != DRAW_DONE) {              )"}, // 23
    {always, R"(      if (!bDrawSplash) {                       )"}, // 24
    {always, R"(        bDrawSplash = True;                    )"}, // 25
    {always, R"(        DrawState = EDrawState.DRAW_BLANK;     )"}, // 26
    {always, R"(        DrawTick = 0.0625;                     )"}, // 27
    {always, R"(        SetTimer(DrawTick, True);              )"}, // 28
    {always, R"(      } else DrawSplash(Canvas);               )"}, // 29
    {always, R"(     }                                        )"}, // 30
    {always, R"(   if (NextMutator != None) NextMutator.PostRender(Canvas);  )"}, // 31
    {always, R"( }                   )"}, // 32
    {always, R"( simulated function DrawSplash(canvas Canvas) {   )"}, // 33
    {always, R"(  local font PreviousFont;                   )"}, // 34
    {always, R"(  local bool PreviousCenter;                )"}, // 35
    {always, R"(  local color PreviousColor;                )"}, // 36
    {always, R"(  local byte PreviousStyle;                 )"}, // 37
    {always, R"(  if (DrawState != EDrawState.DRAW_BLANK) {    )"}, // 38
    {always, R"(    PreviousCenter = Canvas.bCenter;          )"}, // 39
    {always, R"(    PreviousColor = Canvas.DrawColor;         )"}, // 40
    {always, R"(    PreviousFont = Canvas.Font;               )"}, // 41
    {always, R"(    PreviousStyle = Canvas.Style;             )"}, // 42
    {always, R"(     Canvas.Reset();                         )"}, // 43
    {always, R"(     Canvas.SetPos(12, 150);                 )"}, // 44
    {always, R"(      Switch (DrawState) {                  )"}, // 45
    {always, R"(       case EDrawState.DRAW_FADE_IN :      )"}, // 46
    {always, R"(        Canvas.Style = ERenderStyle.STY_Translucent;   )"}, // 47
    {always, R"(        Canvas.DrawColor.R = (220 * DrawTime);         )"}, // 48
    {always, R"(        Canvas.DrawColor.G = (220 * DrawTime);         )"}, // 49
    {always, R"(        Canvas.DrawColor.B = (220 * DrawTime);         )"}, // 50
    {always, R"(        break;                                    )"}, // 51
    {always, R"(       case EDrawState.DRAW_DISPLAY :            )"}, // 52
    {always, R"(        Canvas.Style = ERenderStyle.STY_Normal;    )"}, // 53
    {always, R"(        Canvas.DrawColor.R = 220;                )"}, // 54
    {always, R"(        Canvas.DrawColor.G = 220;                )"}, // 55
    {always, R"(        Canvas.DrawColor.B = 220;                )"}, // 56
    {always, R"(        break;                                  )"}, // 57
    {always, R"(       case EDrawState.DRAW_FADE_OUT :          )"}, // 58
    {always, R"(        Canvas.Style = ERenderStyle.STY_Translucent;    )"}, // 59
    {always, R"(        Canvas.DrawColor.R = (220 - (220 * DrawTime));  )"}, // 60
    {always, R"(        Canvas.DrawColor.G = (220 - (220 * DrawTime));  )"}, // 61
    {always, R"(        Canvas.DrawColor.B = (220 - (220 * DrawTime));  )"}, // 62
    {always, R"(        break;                          )"}, // 63
    {always, R"(      }                                )"}, // 64
    {size64, R"(     Canvas.DrawTile(Texture'KestalLogo', 64, 64, 0, 0, 64, 64);  )"}, // 65
    {size128, R"(     Canvas.DrawTile(Texture'KestalLogo', 128, 128, 0, 0, 128, 128);  )"}, // 65
    {otherSize, R"(     Canvas.DrawTile(Texture'KestalLogo', 256, 256, 0, 0, 256, 256);  )"}, // 65
    {always, R"(     Canvas.Reset();            )"}, // 66
    {always, R"(     Canvas.bCenter = False;     )"}, // 67
    {always, R"(      Switch (DrawState) {           )"}, // 68
    {always, R"(       case EDrawState.DRAW_FADE_IN :    )"}, // 69
    {always, R"(        Canvas.Style = ERenderStyle.STY_Translucent;   )"}, // 70
    {always, R"(        Canvas.DrawColor.R = (255 * DrawTime);       )"}, // 71
    {always, R"(        Canvas.DrawColor.G = (128 * DrawTime);      )"}, // 72
    {always, R"(        Canvas.DrawColor.B = 0;            )"}, // 73
    {always, R"(        break;                              )"}, // 74
    {always, R"(       case EDrawState.DRAW_DISPLAY :        )"}, // 75
    {always, R"(        Canvas.Style = ERenderStyle.STY_Normal;    )"}, // 76
    {always, R"(        Canvas.DrawColor.R = 255;                  )"}, // 77
    {always, R"(        Canvas.DrawColor.G = 128;                 )"}, // 78
    {always, R"(        Canvas.DrawColor.B = 0;                   )"}, // 79
    {always, R"(        break;                                    )"}, // 80
    {always, R"(       case EDrawState.DRAW_FADE_OUT :            )"}, // 81
    {always, R"(        Canvas.Style = ERenderStyle.STY_Translucent;     )"}, // 82
    {always, R"(        Canvas.DrawColor.R = (255 - (255 * DrawTime));   )"}, // 83
    {always, R"(        Canvas.DrawColor.G = (128 - (128 * DrawTime));   )"}, // 84
    {always, R"(        Canvas.DrawColor.B = 0;                          )"}, // 85
    {always, R"(        break;                                    )"}, // 86
    {always, R"(      }                                           )"}, // 87
    {always, R"(     Canvas.Font = Canvas.SmallFont;               )"}, // 88
    {always, R"(     Canvas.SetPos(64, 80);                       )"}, // 89
    {always, R"(     Canvas.DrawText(CaptionLineOne);             )"}, // 90
    {always, R"(     Canvas.SetPos(64, 120);                      )"}, // 91
    {always, R"(     Canvas.DrawText(CaptionLineTwo);              )"}, // 92
    {always, R"(     Canvas.SetPos(64, 100);                       )"}, // 93
    {always, R"(     Canvas.DrawText(CaptionLineThree);          )"}, // 94
    {always, R"(     Canvas.SetPos(64, 140);                      )"}, // 95
    {always, R"(     Canvas.DrawText(CaptionLineFour);           )"}, // 96
    {always, R"(    Canvas.bCenter = PreviousCenter;            )"}, // 97
    {always, R"(    Canvas.DrawColor = PreviousColor;           )"}, // 98
    {always, R"(    Canvas.Font = PreviousFont;                 )"}, // 99
    {always, R"(    Canvas.Style = PreviousStyle;               )"}, // 100
    {always, R"(  }                                           )"}, // 101
    {always, R"( }                                             )"}, // 102
    {always, R"( simulated function Timer() {              )"}, // 103
    {always, R"(   DrawTime = DrawTime + DrawTick;       )"}, // 104
    {always, R"(   Switch (DrawState) {                 )"}, // 105
    {always, R"(    case EDrawState.DRAW_BLANK :        )"}, // 106
    {always, R"(      if (DrawTime >= 1.0) {            )"}, // 107
    {always, R"(        DrawState = EDrawState.DRAW_FADE_IN;     )"}, // 108
    {always, R"(        DrawTime = 0.0;                       )"}, // 109
    {always, R"(      }                                     )"}, // 110
    {always, R"(     break;                                 )"}, // 111
    {always, R"(    case EDrawState.DRAW_FADE_IN :          )"}, // 112
    {always, R"(      if (DrawTime >= 1.0) {               )"}, // 113
    {withAudio, R"(        Player.ClientPlaySound(sound'KestalVoice', False);  )"}, // 114
    {always, R"(        DrawState = EDrawState.DRAW_DISPLAY;          )"}, // 115
    {always, R"(        DrawTime = 0.0;                         )"}, // 116
    {always, R"(      }                            )"}, // 117
    {always, R"(     break;                        )"}, // 118
    {always, R"(    case EDrawState.DRAW_DISPLAY :   )"}, // 119
    {always, R"(      if (Player != None)                        )"}, // 120
    {always, R"(       if (Player.PlayerReplicationInfo != None)      )"}, // 121
    {always, R"(        if (Player.PlayerReplicationInfo.bWaitingPlayer) {  )"}, // 122
    {always, R"(         DrawTime = 0.0;                )"}, // 123
    {always, R"(        }                      )"}, // 124
    {always, R"(      if (DrawTime >= 6.0) {        )"}, // 125
    {always, R"(        DrawState = EDrawState.DRAW_FADE_OUT;    )"}, // 126
    {always, R"(        DrawTime = 0.0;                        )"}, // 127
    {always, R"(      }                               )"}, // 128
    {always, R"(     break;                           )"}, // 129
    {always, R"(    case EDrawState.DRAW_FADE_OUT :     )"}, // 130
    {always, R"(      if (DrawTime >= 1.0) {         )"}, // 131
    {always, R"(        DrawState = EDrawState.DRAW_DONE;   )"}, // 132
    {always, R"(        DrawTime = 0.0;                    )"}, // 133
    {always, R"(      }                              )"}, // 134
    {always, R"(     break;                         )"}, // 135
    {always, R"(    case EDrawState.DRAW_DONE :     )"}, // 136
    {always, R"(      SetTimer(0.0, False);        )"}, // 137
    {always, R"(     break;                     )"}, // 138
    {always, R"(   }                       )"}, // 139
    {always, R"(   Super.Timer();          )"}, // 140
    {always, R"( }                      )"}, // 141
    {always, R"(defaultproperties      )"}, // 142
    {always, R"({                     )"}, // 143
    {always, R"(}                     )"}, // 144
};

// "SplashNotify.uc"
constexpr TemplateRow kSplashNotify[] = {
    {always, R"(class SplashNotify expands SpawnNotify;   )"}, // 1
    {always, R"(var string CaptionLineOne;                 )"}, // 2
    {always, R"(var string CaptionLineTwo;                 )"}, // 3
    {always, R"(var string CaptionLineThree;               )"}, // 4
    {always, R"(var string CaptionLineFour;                )"}, // 5
    {always, R"(replication                                 )"}, // 6
    {always, R"( {                                           )"}, // 7
    {always, R"( reliable if(Role==ROLE_Authority)                    )"}, // 8
    {always, R"( CaptionLineOne,CaptionLineTwo,CaptionLineThree,CaptionLineFour; )"}, // 9
    {always, R"( }                                            )"}, // 10
    {always, R"( function PreBeginPlay() {                    )"}, // 11
    {always, R"(  log("pre begin play in SplashNotify: "@CaptionLineTwo);  )"}, // 12
    {always, R"(  bAlwaysRelevant = true;                    )"}, // 13
    {always, R"( }                                          )"}, // 14
    {always, R"( simulated event Actor SpawnNotification(actor Actor) {    )"}, // 15
    {always, R"(  local SplashHUDMutator tmpHUD;            )"}, // 16
    {always, R"(  if (Actor != None) {                    )"}, // 17
    {always, R"(   if (Actor.IsA('HUD')) {                )"}, // 18
    {always, R"(    tmpHUD = spawn(class')", packageName, R"(.SplashHUDMutator)" R"(')" R"(, Actor);  )"}, // 19
    {always, R"(    if (tmpHUD != None) {               )"}, // 20
    {always, R"(     tmpHUD.Player = PlayerPawn(Actor.Owner);     )"}, // 21
    {always, R"(     tmpHUD.CaptionLineOne = CaptionLineOne;      )"}, // 22
    {always, R"(     tmpHUD.CaptionLineTwo = CaptionLineTwo;       )"}, // 23
    {always, R"(     tmpHUD.CaptionLineThree = CaptionLineThree;   )"}, // 24
    {always, R"(     tmpHUD.CaptionLineFour = CaptionLineFour;     )"}, // 25
    {always, R"(    if (HUD(Actor).HUDMutator == None) HUD(Actor).HUDMutator = tmpHUD;  )"}, // 26
    {always, R"(    else HUD(Actor).HUDMutator.AddMutator(tmpHUD);    )"}, // 27
    {always, R"(    }      )"}, // 28
    {always, R"(   }        )"}, // 29
    {always, R"(  }        )"}, // 30
    {always, R"( return Actor;   )"}, // 31
    {always, R"( }              )"}, // 32
    {always, R"(defaultproperties  )"}, // 33
    {always, R"({                 )"}, // 34
    {always, R"(}                 )"}, // 35
};

// clang-format on

} // namespace

std::span<const TemplateRow> splashRows() {
    return kSplash;
}

std::span<const TemplateRow> splashHudMutatorRows() {
    return kSplashHudMutator;
}

std::span<const TemplateRow> splashNotifyRows() {
    return kSplashNotify;
}

} // namespace tavrin::package
