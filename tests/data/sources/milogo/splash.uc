class Splash expands Mutator config;       
var config string CaptionLineOne;          
var config string CaptionLineTwo;          
var config string CaptionLineThree;        
var config string CaptionLineFour;         
 function PreBeginPlay() {               
  local SplashNotify s;                   
  s = spawn(class'milogo.SplashNotify');   
  s.CaptionLineOne = CaptionLineOne;      
  s.CaptionLineTwo = CaptionLineTwo;        
  s.CaptionLineThree = CaptionLineThree;    
  s.CaptionLineFour = CaptionLineFour;      
  }                                       
defaultproperties                    
{                                  
}                                    
