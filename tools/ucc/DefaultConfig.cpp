#include "tools/ucc/DefaultConfig.h"

#include "tools/ucc/Text.h"

#include <algorithm>
#include <initializer_list>

namespace tavrin::ucc {

bool isStockPackage(std::string_view name) {
    return std::any_of(kStockPackages.begin(), kStockPackages.end(),
                       [name](std::string_view stock) { return equalsIgnoringCase(stock, name); });
}

namespace {

void addLines(std::string& text, std::string_view end,
              std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) {
        text += line;
        text += end;
    }
}

} // namespace

std::string defaultConfiguration(LineEnd lineEnd) {
    const std::string_view end = lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
    std::string text;
    addLines(text, end,
             {"[URL]",
              "Protocol=unreal",
              "ProtocolDescription=Unreal Protocol",
              "Name=Player",
              "Map=Index.unr",
              "LocalMap=CityIntro.unr",
              "Host=",
              "Portal=",
              "MapExt=unr",
              "SaveExt=usa",
              "Port=7777",
              "Class=Botpack.TMale1",
              "",
              "[FirstRun]",
              "FirstRun=0",
              "",
              "[Engine.Engine]",
              "GameRenderDevice=SoftDrv.SoftwareRenderDevice",
              "AudioDevice=Galaxy.GalaxyAudioSubsystem",
              "NetworkDevice=IpDrv.TcpNetDriver",
              "DemoRecordingDevice=Engine.DemoRecDriver",
              "Console=UTMenu.UTConsole",
              "Language=int",
              "GameEngine=Engine.GameEngine",
              "EditorEngine=Editor.EditorEngine",
              "DefaultGame=Botpack.DeathMatchPlus",
              "DefaultServerGame=Botpack.DeathMatchPlus",
              "ViewportManager=WinDrv.WindowsClient",
              "Render=Render.Render",
              "Input=Engine.Input",
              "Canvas=Engine.Canvas",
              "",
              "[Core.System]",
              "PurgeCacheDays=30",
              "SavePath=../Save",
              "CachePath=../Cache",
              "CacheExt=.uxx",
              "Paths=../System/*.u",
              "Paths=../Maps/*.unr",
              "Paths=../Textures/*.utx",
              "Paths=../Sounds/*.uax",
              "Paths=../Music/*.umx",
              "",
              "[Engine.GameEngine]",
              "CacheSizeMegs=4",
              "UseSound=True",
              "ServerActors=IpDrv.UdpBeacon",
              "ServerActors=IpServer.UdpServerQuery",
              "ServerActors=UWeb.WebServer",
              "ServerPackages=SoldierSkins",
              "ServerPackages=CommandoSkins",
              "ServerPackages=FCommandoSkins",
              "ServerPackages=SGirlSkins",
              "ServerPackages=BossSkins",
              "ServerPackages=Botpack",
              "",
              "[Editor.EditorEngine]",
              "UseSound=True",
              "CacheSizeMegs=6",
              "GridEnabled=True",
              "SnapVertices=True",
              "SnapDistance=10.000000",
              "GridSize=(X=16.000000,Y=16.000000,Z=16.000000)",
              "RotGridEnabled=True",
              "RotGridSize=(Pitch=1024,Yaw=1024,Roll=1024)",
              "GameCommandLine=-log",
              "FovAngleDegrees=90.000000",
              "GodMode=True",
              "AutoSave=False",
              "AutoSaveTimeMinutes=5",
              "AutoSaveIndex=6"});
    for (std::string_view package : kStockPackages) {
        text += "EditPackages=";
        text += package;
        text += end;
    }
    addLines(text, end,
             {"",
              "[Editor.EditorEngine.Browsers]",
              "LastPackage=Botpack",
              "",
              "[WinDrv.WindowsClient]",
              "WindowedViewportX=640",
              "WindowedViewportY=480",
              "WindowedColorBits=16",
              "FullscreenViewportX=800",
              "FullscreenViewportY=600",
              "FullscreenColorBits=16",
              "Brightness=0.500000",
              "UseJoystick=False",
              "StartupFullscreen=True",
              "",
              "[IpDrv.TcpNetDriver]",
              "AllowDownloads=True",
              "ConnectionTimeout=15.0",
              "InitialConnectTimeout=500.0",
              "MaxClientRate=20000",
              "NetServerMaxTickRate=20",
              "LanServerMaxTickRate=35"});
    return text;
}

} // namespace tavrin::ucc
