class SplashNotify expands SpawnNotify;   
var string CaptionLineOne;                 
var string CaptionLineTwo;                 
var string CaptionLineThree;               
var string CaptionLineFour;                
replication                                 
 {                                           
 reliable if(Role==ROLE_Authority)                    
 CaptionLineOne,CaptionLineTwo,CaptionLineThree,CaptionLineFour; 
 }                                            
 function PreBeginPlay() {                    
  log("pre begin play in SplashNotify: "@CaptionLineTwo);  
  bAlwaysRelevant = true;                    
 }                                          
 simulated event Actor SpawnNotification(actor Actor) {    
  local SplashHUDMutator tmpHUD;            
  if (Actor != None) {                    
   if (Actor.IsA('HUD')) {                
    tmpHUD = spawn(class'milogo.SplashHUDMutator', Actor);  
    if (tmpHUD != None) {               
     tmpHUD.Player = PlayerPawn(Actor.Owner);     
     tmpHUD.CaptionLineOne = CaptionLineOne;      
     tmpHUD.CaptionLineTwo = CaptionLineTwo;       
     tmpHUD.CaptionLineThree = CaptionLineThree;   
     tmpHUD.CaptionLineFour = CaptionLineFour;     
    if (HUD(Actor).HUDMutator == None) HUD(Actor).HUDMutator = tmpHUD;  
    else HUD(Actor).HUDMutator.AddMutator(tmpHUD);    
    }      
   }        
  }        
 return Actor;   
 }              
defaultproperties  
{                 
}                 
