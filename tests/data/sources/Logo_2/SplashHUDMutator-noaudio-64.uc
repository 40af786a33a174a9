class SplashHUDMutator expands Mutator;       
 #exec TEXTURE IMPORT FILE="Textures\logo.pcx" NAME="KestalLogo" MIPS=OFF FLAGS=2 
 var PlayerPawn Player;          
 var bool bDrawSplash;            
var string CaptionLineOne;         
var string CaptionLineTwo;          
var string CaptionLineThree;         
var string CaptionLineFour;          
 var enum EDrawState {              
  DRAW_BLANK,                      
  DRAW_FADE_IN,                    
  DRAW_DISPLAY,                    
  DRAW_FADE_OUT,                   
  DRAW_DONE                        
 } DrawState;                     
 var float DrawTime;               
 var float DrawTick;                
 simulated function PostRender(canvas Canvas) {      
  Super.PostRender(Canvas);                    
   if (Player != None)                         
    if (Player.PlayerReplicationInfo != None)    
     if (DrawState != DRAW_DONE) {              
      if (!bDrawSplash) {                       
        bDrawSplash = True;                    
        DrawState = EDrawState.DRAW_BLANK;     
        DrawTick = 0.0625;                     
        SetTimer(DrawTick, True);              
      } else DrawSplash(Canvas);               
     }                                        
   if (NextMutator != None) NextMutator.PostRender(Canvas);  
 }                   
 simulated function DrawSplash(canvas Canvas) {   
  local font PreviousFont;                   
  local bool PreviousCenter;                
  local color PreviousColor;                
  local byte PreviousStyle;                 
  if (DrawState != EDrawState.DRAW_BLANK) {    
    PreviousCenter = Canvas.bCenter;          
    PreviousColor = Canvas.DrawColor;         
    PreviousFont = Canvas.Font;               
    PreviousStyle = Canvas.Style;             
     Canvas.Reset();                         
     Canvas.SetPos(12, 150);                 
      Switch (DrawState) {                  
       case EDrawState.DRAW_FADE_IN :      
        Canvas.Style = ERenderStyle.STY_Translucent;   
        Canvas.DrawColor.R = (220 * DrawTime);         
        Canvas.DrawColor.G = (220 * DrawTime);         
        Canvas.DrawColor.B = (220 * DrawTime);         
        break;                                    
       case EDrawState.DRAW_DISPLAY :            
        Canvas.Style = ERenderStyle.STY_Normal;    
        Canvas.DrawColor.R = 220;                
        Canvas.DrawColor.G = 220;                
        Canvas.DrawColor.B = 220;                
        break;                                  
       case EDrawState.DRAW_FADE_OUT :          
        Canvas.Style = ERenderStyle.STY_Translucent;    
        Canvas.DrawColor.R = (220 - (220 * DrawTime));  
        Canvas.DrawColor.G = (220 - (220 * DrawTime));  
        Canvas.DrawColor.B = (220 - (220 * DrawTime));  
        break;                          
      }                                
     Canvas.DrawTile(Texture'KestalLogo', 64, 64, 0, 0, 64, 64);  
     Canvas.Reset();            
     Canvas.bCenter = False;     
      Switch (DrawState) {           
       case EDrawState.DRAW_FADE_IN :    
        Canvas.Style = ERenderStyle.STY_Translucent;   
        Canvas.DrawColor.R = (255 * DrawTime);       
        Canvas.DrawColor.G = (128 * DrawTime);      
        Canvas.DrawColor.B = 0;            
        break;                              
       case EDrawState.DRAW_DISPLAY :        
        Canvas.Style = ERenderStyle.STY_Normal;    
        Canvas.DrawColor.R = 255;                  
        Canvas.DrawColor.G = 128;                 
        Canvas.DrawColor.B = 0;                   
        break;                                    
       case EDrawState.DRAW_FADE_OUT :            
        Canvas.Style = ERenderStyle.STY_Translucent;     
        Canvas.DrawColor.R = (255 - (255 * DrawTime));   
        Canvas.DrawColor.G = (128 - (128 * DrawTime));   
        Canvas.DrawColor.B = 0;                          
        break;                                    
      }                                           
     Canvas.Font = Canvas.SmallFont;               
     Canvas.SetPos(64, 80);                       
     Canvas.DrawText(CaptionLineOne);             
     Canvas.SetPos(64, 120);                      
     Canvas.DrawText(CaptionLineTwo);              
     Canvas.SetPos(64, 100);                       
     Canvas.DrawText(CaptionLineThree);          
     Canvas.SetPos(64, 140);                      
     Canvas.DrawText(CaptionLineFour);           
    Canvas.bCenter = PreviousCenter;            
    Canvas.DrawColor = PreviousColor;           
    Canvas.Font = PreviousFont;                 
    Canvas.Style = PreviousStyle;               
  }                                           
 }                                             
 simulated function Timer() {              
   DrawTime = DrawTime + DrawTick;       
   Switch (DrawState) {                 
    case EDrawState.DRAW_BLANK :        
      if (DrawTime >= 1.0) {            
        DrawState = EDrawState.DRAW_FADE_IN;     
        DrawTime = 0.0;                       
      }                                     
     break;                                 
    case EDrawState.DRAW_FADE_IN :          
      if (DrawTime >= 1.0) {               
        DrawState = EDrawState.DRAW_DISPLAY;          
        DrawTime = 0.0;                         
      }                            
     break;                        
    case EDrawState.DRAW_DISPLAY :   
      if (Player != None)                        
       if (Player.PlayerReplicationInfo != None)      
        if (Player.PlayerReplicationInfo.bWaitingPlayer) {  
         DrawTime = 0.0;                
        }                      
      if (DrawTime >= 6.0) {        
        DrawState = EDrawState.DRAW_FADE_OUT;    
        DrawTime = 0.0;                        
      }                               
     break;                           
    case EDrawState.DRAW_FADE_OUT :     
      if (DrawTime >= 1.0) {         
        DrawState = EDrawState.DRAW_DONE;   
        DrawTime = 0.0;                    
      }                              
     break;                         
    case EDrawState.DRAW_DONE :     
      SetTimer(0.0, False);        
     break;                     
   }                       
   Super.Timer();          
 }                      
defaultproperties      
{                     
}                     
