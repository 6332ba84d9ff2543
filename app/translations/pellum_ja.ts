<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>CAboutDialog</name>
    <message>
        <source>About Pellum</source>
        <translation>Pellum について</translation>
    </message>
    <message>
        <source>Pellum version %1</source>
        <translation>Pellum バージョン %1</translation>
    </message>
    <message>
        <source>This program converts the VQ bulk dump
to the VQ set-up MIDI messages.</source>
        <translation>このプログラムは VQ バルクダンプを
VQ セットアップ MIDI メッセージに変換します。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CHelpDialog</name>
    <message>
        <source>:/help/help.html</source>
        <comment>the resource path of the help page in this language</comment>
        <translation>:/help/help_ja.html</translation>
    </message>
    <message>
        <source>Pellum Help</source>
        <translation>Pellum ヘルプ</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>開く(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>上書き保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>名前を付けて保存(&amp;A)...</translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation>最新のファイル</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>アプリケーションの終了(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>アンドゥ(&amp;U)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>切り取り(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>貼り付け(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>ウィンドウ(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About Pellum...</source>
        <translation>バージョン情報(&amp;A)...</translation>
    </message>
    <message>
        <source>&amp;Do Converting...</source>
        <translation>変換の実行(&amp;D)...</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>環境設定(&amp;P)...</translation>
    </message>
    <message>
        <source>Pellum &amp;Help</source>
        <translation>Pellum ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>すべて選択(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Next Document</source>
        <translation>次のドキュメント(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Previous Document</source>
        <translation>前のドキュメント(&amp;P)</translation>
    </message>
    <message>
        <source>Send to &amp;Tone Generator...</source>
        <translation>音源へ送信(&amp;T)...</translation>
    </message>
    <message>
        <source>Put Set-up &amp;Into Song...</source>
        <translation>セットアップを曲に入れる(&amp;I)...</translation>
    </message>
</context>
<context>
    <name>CMidiCaptureDialog</name>
    <message>
        <source>Convert</source>
        <translation>変換</translation>
    </message>
    <message>
        <source>Asking the tone generator on %1 for its bulk dump...</source>
        <translation>%1 の音源にバルクダンプを要求しています...</translation>
    </message>
    <message>
        <source>Start the bulk dump on the tone generator.
Waiting on %1...</source>
        <translation>音源でバルクダンプを開始してください。
%1 で待っています...</translation>
    </message>
    <message>
        <source>0 blocks received</source>
        <translation>0 ブロック受信</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>End the capture; the blocks received so far are converted</source>
        <translation>受信を終えます。それまでに受信したブロックを変換します</translation>
    </message>
    <message>
        <source>%1 of %2 blocks received</source>
        <translation>%2 ブロック中 %1 ブロック受信</translation>
    </message>
    <message>
        <source>1 block received</source>
        <translation>1 ブロック受信</translation>
    </message>
    <message>
        <source>%1 blocks received</source>
        <translation>%1 ブロック受信</translation>
    </message>
    <message>
        <source>, %1 missing</source>
        <translation>、%1 ブロック欠落</translation>
    </message>
    <message>
        <source>, asking again for what did not come</source>
        <translation>、届かなかったブロックを再要求しています</translation>
    </message>
</context>
<context>
    <name>CMidiPortDialog</name>
    <message>
        <source>Bulk Data from MIDI</source>
        <translation>MIDI からのバルクデータ</translation>
    </message>
    <message>
        <source>Connect the tone generator&apos;s MIDI out (and, to ask it for its dump, its MIDI in) to this computer, then choose its port (%1).</source>
        <translation>音源の MIDI OUT (ダンプを要求するときは MIDI IN も) をこのコンピューターにつなぎ、そのポートを選んでください (%1)。</translation>
    </message>
    <message>
        <source>Receive on:</source>
        <translation>受信ポート:</translation>
    </message>
    <message>
        <source>Ask the tone generator for its dump</source>
        <translation>音源にダンプを要求する</translation>
    </message>
    <message>
        <source>Send requests on:</source>
        <translation>要求の送信ポート:</translation>
    </message>
    <message>
        <source>The requests carry it as 0 to 15, one less than the panel shows.</source>
        <translation>要求では、パネルの表示より 1 小さい 0 から 15 の値として送ります。</translation>
    </message>
    <message>
        <source>as on the tone generator&apos;s panel (1 to 16)</source>
        <translation>音源のパネルの表示どおり (1 から 16)</translation>
    </message>
    <message>
        <source>Device number:</source>
        <translation>デバイス番号:</translation>
    </message>
    <message>
        <source>Without asking, start the bulk dump on the tone generator once the next window shows.</source>
        <translation>要求しないときは、次のウィンドウが表示されてから音源でバルクダンプを開始してください。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>CPellumDoc</name>
    <message>
        <source>Its set-up is too large to be explained in memory.</source>
        <translation>セットアップが大きすぎて、メモリー内で説明できません。</translation>
    </message>
    <message>
        <source>the document holds nothing to save</source>
        <translation>ドキュメントに保存するものがありません</translation>
    </message>
    <message>
        <source>it is the file the document was opened from</source>
        <translation>ドキュメントを開いた元のファイルです</translation>
    </message>
</context>
<context>
    <name>CPellumView</name>
    <message>
        <source>Filter the settings by name or value</source>
        <translation>設定を名前または値で絞り込む</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>絞り込み</translation>
    </message>
    <message>
        <source>VQ &amp;level:</source>
        <translation>VQ レベル(&amp;L):</translation>
    </message>
    <message>
        <source>&amp;Output file:</source>
        <translation>出力ファイル(&amp;O):</translation>
    </message>
    <message>
        <source>set-up only</source>
        <translation>セットアップのみ</translation>
    </message>
    <message>
        <source>song with set-up</source>
        <translation>セットアップ付きの曲</translation>
    </message>
    <message>
        <source>SMF &amp;format:</source>
        <translation>SMF フォーマット(&amp;F):</translation>
    </message>
    <message>
        <source>format 0</source>
        <translation>フォーマット 0</translation>
    </message>
    <message>
        <source>format 1</source>
        <translation>フォーマット 1</translation>
    </message>
    <message>
        <source>The song cannot be written with its set-up: %1.</source>
        <translation>セットアップ付きの曲は書き出せません: %1。</translation>
    </message>
    <message>
        <source>Not yet written with these choices.</source>
        <translation>この設定ではまだ書き出していません。</translation>
    </message>
    <message>
        <source>Written to %1</source>
        <translation>%1 に書き出しました</translation>
    </message>
    <message>
        <source>1 of them is not sent at %1 (greyed).</source>
        <translation>そのうち 1 個は %1 では送られません (灰色)。</translation>
    </message>
    <message>
        <source>%1 of them are not sent at %2 (greyed).</source>
        <translation>そのうち %1 個は %2 では送られません (灰色)。</translation>
    </message>
</context>
<context>
    <name>CPreferencesDialog</name>
    <message>
        <source>STANDARD: only the parameters every VQ tone generator takes.</source>
        <translation>STANDARD: どの VQ 音源でも受け付けるパラメーターだけを送ります。</translation>
    </message>
    <message>
        <source>Level 2: the parameters of Level 2 tone generators too.</source>
        <translation>レベル 2: レベル 2 の音源のパラメーターも送ります。</translation>
    </message>
    <message>
        <source>Level 3: every parameter and voice of a Level 3 tone generator.</source>
        <translation>レベル 3: レベル 3 の音源のすべてのパラメーターとボイスを送ります。</translation>
    </message>
    <message>
        <source>A parameter is sent only where the level takes it.</source>
        <translation>パラメーターはそのレベルが受け付ける場合にだけ送ります。</translation>
    </message>
    <message>
        <source>A voice that exists only at Level 3 is sent with bank LSB 0 below it.</source>
        <translation>レベル 3 にしかないボイスは、それより下のレベルではバンク LSB を 0 にして送ります。</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>入力</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>出力</translation>
    </message>
    <message>
        <source>VQ bulk data:</source>
        <translation>VQ バルクデータ:</translation>
    </message>
    <message>
        <source>from a MIDI file</source>
        <translation>MIDI ファイルから</translation>
    </message>
    <message>
        <source>from a MIDI port</source>
        <translation>MIDI ポートから</translation>
    </message>
    <message>
        <source>VQ level:</source>
        <translation>VQ レベル:</translation>
    </message>
    <message>
        <source>SMF format:</source>
        <translation>SMF フォーマット:</translation>
    </message>
    <message>
        <source>format 0</source>
        <translation>フォーマット 0</translation>
    </message>
    <message>
        <source>format 1</source>
        <translation>フォーマット 1</translation>
    </message>
    <message>
        <source>Output file:</source>
        <translation>出力ファイル:</translation>
    </message>
    <message>
        <source>set-up only</source>
        <translation>セットアップのみ</translation>
    </message>
    <message>
        <source>song with set-up</source>
        <translation>セットアップ付きの曲</translation>
    </message>
    <message>
        <source>The bulk dump comes straight from the tone generator on a MIDI port.</source>
        <translation>バルクダンプを MIDI ポートにつないだ音源から直接受け取ります。</translation>
    </message>
    <message>
        <source>Do Converting writes the song itself, its bulk dump replaced by the set-up messages.</source>
        <translation>変換の実行で、バルクダンプをセットアップ・メッセージに置き換えた曲そのものを書き出します。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>CProgressDialog</name>
    <message>
        <source>Converting</source>
        <translation>変換中</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>変換しています...</translation>
    </message>
</context>
<context>
    <name>CSendPortDialog</name>
    <message>
        <source>Send to Tone Generator</source>
        <translation>音源へ送信</translation>
    </message>
    <message>
        <source>Connect this computer&apos;s MIDI out to the tone generator&apos;s MIDI in, then choose its port (%1).</source>
        <translation>このコンピューターの MIDI 出力を音源の MIDI IN につなぎ、そのポートを選んでください (%1)。</translation>
    </message>
    <message>
        <source>Send on:</source>
        <translation>送信ポート:</translation>
    </message>
    <message>
        <source>as in the file</source>
        <translation>ファイルのとおり</translation>
    </message>
    <message>
        <source>1 to 16, as the tone generator&apos;s panel shows it; the VQ messages carry one less</source>
        <translation>音源のパネルの表示どおり 1 から 16。VQ メッセージでは 1 小さい値を送ります</translation>
    </message>
    <message>
        <source>Device number:</source>
        <translation>デバイス番号:</translation>
    </message>
</context>
<context>
    <name>CSendProgressDialog</name>
    <message>
        <source>Send to Tone Generator</source>
        <translation>音源へ送信</translation>
    </message>
    <message>
        <source>Sending %1
to %2...</source>
        <translation>%1 を
%2 に送信しています...</translation>
    </message>
    <message>
        <source>0 events sent</source>
        <translation>0 イベント送信</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Stop sending; the notes that sound are ended</source>
        <translation>送信を止めます。鳴っている音は止まります</translation>
    </message>
    <message>
        <source>%1 of %2 events sent</source>
        <translation>%2 イベント中 %1 イベント送信</translation>
    </message>
</context>
<context>
    <name>CaptureSummary</name>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 ほか %2 個</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>the A/D parts</source>
        <translation>A/D パート</translation>
    </message>
    <message>
        <source>drum set-up 1</source>
        <translation>ドラムセットアップ 1</translation>
    </message>
    <message>
        <source>drum set-up 2</source>
        <translation>ドラムセットアップ 2</translation>
    </message>
    <message>
        <source>drum set-up 3</source>
        <translation>ドラムセットアップ 3</translation>
    </message>
    <message>
        <source>drum set-up 4</source>
        <translation>ドラムセットアップ 4</translation>
    </message>
    <message>
        <source>1 block received</source>
        <translation>1 ブロック受信</translation>
    </message>
    <message>
        <source>%1 blocks received</source>
        <translation>%1 ブロック受信</translation>
    </message>
    <message>
        <source>%1, %2 missing, %3 with a wrong checksum</source>
        <translation>%1、欠落 %2、チェックサム誤り %3</translation>
    </message>
    <message>
        <source>Missing: %1.</source>
        <translation>欠落: %1。</translation>
    </message>
    <message>
        <source>Wrong checksum (kept in the file): %1.</source>
        <translation>チェックサム誤り (ファイルには残します): %1。</translation>
    </message>
    <message>
        <source>No answer for %1 (a model without them): not asked for further.</source>
        <translation>%1 は応答がありません (それを持たない機種): それ以上は要求しません。</translation>
    </message>
    <message>
        <source>1 other System Exclusive message kept as well.</source>
        <translation>ほかのシステムエクスクルーシブ・メッセージ 1 個も残しました。</translation>
    </message>
    <message>
        <source>%1 other System Exclusive messages kept as well.</source>
        <translation>ほかのシステムエクスクルーシブ・メッセージ %1 個も残しました。</translation>
    </message>
    <message>
        <source>it came</source>
        <translation>届きました</translation>
    </message>
    <message>
        <source>all came</source>
        <translation>すべて届きました</translation>
    </message>
    <message>
        <source>it did not come</source>
        <translation>届きませんでした</translation>
    </message>
    <message>
        <source>none came</source>
        <translation>どれも届きませんでした</translation>
    </message>
    <message>
        <source>%1 came</source>
        <translation>%1 ブロックが届きました</translation>
    </message>
    <message>
        <source>Asked again for 1 block that did not come at first: %1.</source>
        <translation>最初に届かなかった 1 ブロックを再要求: %1。</translation>
    </message>
    <message>
        <source>Asked again for %1 blocks that did not come at first: %2.</source>
        <translation>最初に届かなかった %1 ブロックを再要求: %2。</translation>
    </message>
</context>
<context>
    <name>ExplanationModel</name>
    <message>
        <source>%1 on channel %2</source>
        <translation>チャンネル %2 の %1</translation>
    </message>
    <message>
        <source>track %1, tick %2, %3</source>
        <translation>トラック %1、ティック %2、%3</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>値</translation>
    </message>
    <message>
        <source>Power-on</source>
        <translation>電源投入時</translation>
    </message>
    <message>
        <source>Sent at %1</source>
        <translation>%1 で送信</translation>
    </message>
    <message>
        <source>%1, address %2</source>
        <translation>%1、アドレス %2</translation>
    </message>
    <message>
        <source>From</source>
        <translation>設定元</translation>
    </message>
</context>
<context>
    <name>FromMidi</name>
    <message>
        <source>To convert a recorded dump instead, choose &quot;from a MIDI file&quot; in the Preferences.</source>
        <translation>録音したダンプを変換するときは、環境設定で「MIDI ファイルから」を選んでください。</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>変換</translation>
    </message>
    <message>
        <source>There is no MIDI input port (%1).
Connect the tone generator&apos;s MIDI out to this computer and switch it on, then try again.</source>
        <translation>MIDI 入力ポートがありません (%1)。
音源の MIDI OUT をこのコンピューターにつなぎ、電源を入れてから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>No answer from the tone generator on %1.
Check that it is switched on, that its MIDI out is connected, and that its panel shows device number %2.</source>
        <translation>%1 の音源から応答がありません。
電源が入っていること、MIDI OUT がつながっていること、パネルのデバイス番号が %2 であることを確かめてください。</translation>
    </message>
    <message>
        <source>Cannot send the requests: %1</source>
        <translation>要求を送れません: %1</translation>
    </message>
    <message>
        <source>The dump is incomplete: %1
The set-up lacks what did not come whole.</source>
        <translation>ダンプが不完全です: %1
完全に届かなかった部分はセットアップに含まれません。</translation>
    </message>
</context>
<context>
    <name>HeadlineText</name>
    <message>
        <source>VQ bulk dump in track %1, %2 blocks; %3 settings differ from power-on.</source>
        <translation>トラック %1 に VQ バルクダンプ (%2 ブロック)。電源投入時と異なる設定は %3 個です。</translation>
    </message>
    <message>
        <source>The parts&apos; voice, volume, pan and sends are sent whatever their values.</source>
        <translation>パートのボイス、ボリューム、パン、センドは値にかかわらず送ります。</translation>
    </message>
    <message>
        <source>Set-up before the first note (track %1, tick %2); %3 settings differ from power-on.</source>
        <translation>最初のノートより前のセットアップ (トラック %1、ティック %2)。電源投入時と異なる設定は %3 個です。</translation>
    </message>
    <message>
        <source>Set-up of a file without notes, as it ends; %1 settings differ from power-on.</source>
        <translation>ノートのないファイルの、終わりの時点のセットアップ。電源投入時と異なる設定は %1 個です。</translation>
    </message>
</context>
<context>
    <name>HintArea</name>
    <message>
        <source>Drop a MIDI file here, or choose File &gt; Do Converting…</source>
        <translation>ここに MIDI ファイルをドロップするか、ファイル &gt; 変換の実行… を選んでください</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>%1 is empty: it holds no MIDI data.</source>
        <translation>%1 は空のファイルです。MIDI データがありません。</translation>
    </message>
    <message>
        <source>%1 holds text, not MIDI data.</source>
        <translation>%1 はテキストのファイルです。MIDI データではありません。</translation>
    </message>
    <message>
        <source>%1 is not a Standard MIDI File: it does not start with a MIDI header.</source>
        <translation>%1 はスタンダード MIDI ファイルではありません。MIDI のヘッダーで始まっていません。</translation>
    </message>
    <message>
        <source>No MIDI system can be reached on this computer (%1).</source>
        <translation>このコンピューターでは MIDI システムに接続できません (%1)。</translation>
    </message>
    <message>
        <source>Load the ALSA sequencer (sudo modprobe snd-seq) or start a JACK server, connect the tone generator, and try again.</source>
        <translation>ALSA シーケンサーを読み込むか (sudo modprobe snd-seq)、JACK サーバーを起動し、音源をつないでから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>フォルダーです</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>不明なエラー</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2</source>
        <translation>ファイル %1 を読めません:
%2</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2</source>
        <translation>ファイル %1 に書き込めません:
%2</translation>
    </message>
    <message>
        <source>%1 is the file being converted.
Choose another name for the set-up file.</source>
        <translation>%1 は変換中のファイルです。
セットアップ・ファイルには別の名前を選んでください。</translation>
    </message>
    <message>
        <source>No VQ Bulk data found.</source>
        <translation>VQ バルクデータが見つかりません。</translation>
    </message>
    <message>
        <source>The file is not a Standard MIDI File.</source>
        <translation>このファイルはスタンダード MIDI ファイルではありません。</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 はすでにあります。
置き換えますか?</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>はい(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>いいえ(&amp;N)</translation>
    </message>
    <message>
        <source>No VQ Bulk data or set-up messages found.</source>
        <translation>VQ バルクデータもセットアップ・メッセージも見つかりません。</translation>
    </message>
</context>
<context>
    <name>PlayRun</name>
    <message>
        <source>&amp;Play</source>
        <translation>再生(&amp;P)</translation>
    </message>
    <message>
        <source>Play &amp;Original</source>
        <translation>元のまま再生(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>停止(&amp;S)</translation>
    </message>
    <message>
        <source>Play the song with its set-up (F5)</source>
        <translation>セットアップ付きの曲を再生します (F5)</translation>
    </message>
    <message>
        <source>Play the file as it is, as a player that ignores the bulk dump (Shift+F5)</source>
        <translation>バルクダンプを無視するプレーヤーと同じく、ファイルをそのまま再生します (Shift+F5)</translation>
    </message>
    <message>
        <source>Stop playing (Esc)</source>
        <translation>再生を停止します (Esc)</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>再生</translation>
    </message>
    <message>
        <source>%1 is not a Standard MIDI File; there is nothing to play.</source>
        <translation>%1 はスタンダード MIDI ファイルではありません。再生するものがありません。</translation>
    </message>
    <message>
        <source>The song with its set-up cannot be made of %1: %2

Play Original plays the file as it is.</source>
        <translation>%1 からセットアップ付きの曲を作れません: %2

「元のまま再生」ならファイルをそのまま再生します。</translation>
    </message>
    <message>
        <source>%1 holds nothing to play.</source>
        <translation>%1 には再生するものがありません。</translation>
    </message>
    <message>
        <source>No SoundFont was found. Install a General MIDI SoundFont (Debian&apos;s timgm6mb-soundfont or fluid-soundfont-gm), or choose one in File &gt; Preferences.</source>
        <translation>サウンドフォントが見つかりません。General MIDI のサウンドフォント (Debian の timgm6mb-soundfont または fluid-soundfont-gm) をインストールするか、[ファイル] &gt; [環境設定] で選んでください。</translation>
    </message>
    <message>
        <source>The SoundFont %1 cannot be loaded: %2

Choose another in File &gt; Preferences.</source>
        <translation>サウンドフォント %1 を読み込めません: %2

[ファイル] &gt; [環境設定] で別のものを選んでください。</translation>
    </message>
    <message>
        <source>No sound device can be opened (%1).

The command line writes the sound into a file: pellum play FILE --wav OUT.wav</source>
        <translation>サウンドデバイスを開けません (%1)。

コマンドラインなら音をファイルに書き出せます: pellum play FILE --wav OUT.wav</translation>
    </message>
    <message>
        <source>%1 as it is</source>
        <translation>%1 (そのまま)</translation>
    </message>
    <message>
        <source>Playing %1: %2 of %3</source>
        <translation>%1 を再生中: %2 / %3</translation>
    </message>
    <message>
        <source>Stopped %1 at %2 of %3.</source>
        <translation>%1 を %2 / %3 で停止しました。</translation>
    </message>
    <message>
        <source>Played %1 (%2).</source>
        <translation>%1 を再生しました (%2)。</translation>
    </message>
    <message>
        <source>SoundFont for Play:</source>
        <translation>再生用サウンドフォント:</translation>
    </message>
    <message>
        <source>none installed</source>
        <translation>インストールされていません</translation>
    </message>
    <message>
        <source>The General MIDI SoundFont Play sounds through; empty: the first one installed.</source>
        <translation>再生に使うジェネラル MIDI のサウンドフォント。空欄なら最初に見つかったものを使います。</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>参照(&amp;B)...</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>Save As</source>
        <translation>名前を付けて保存</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>1 track</source>
        <translation>1 トラック</translation>
    </message>
    <message>
        <source>%1 tracks</source>
        <translation>%1 トラック</translation>
    </message>
    <message>
        <source>1 set-up event</source>
        <translation>セットアップ・イベント 1 個</translation>
    </message>
    <message>
        <source>%1 set-up events</source>
        <translation>セットアップ・イベント %1 個</translation>
    </message>
    <message>
        <source>1 bar</source>
        <translation>1 小節</translation>
    </message>
    <message>
        <source>%1 bars</source>
        <translation>%1 小節</translation>
    </message>
    <message>
        <source>1 block</source>
        <translation>1 ブロック</translation>
    </message>
    <message>
        <source>%1 blocks</source>
        <translation>%1 ブロック</translation>
    </message>
    <message>
        <source>Level 2</source>
        <translation>レベル 2</translation>
    </message>
    <message>
        <source>Level 3</source>
        <translation>レベル 3</translation>
    </message>
    <message>
        <source>STANDARD</source>
        <translation>STANDARD</translation>
    </message>
    <message>
        <source>Wrote %1: format %2, %3, %4 (%5)</source>
        <translation>%1 を書き出しました: フォーマット %2、%3、%4 (%5)</translation>
    </message>
    <message>
        <source>its timing is unchanged.</source>
        <translation>タイミングは変わりません。</translation>
    </message>
    <message>
        <source>the song starts %1 later to make room for the set-up.</source>
        <translation>セットアップの場所を空けるため、曲は %1 遅れて始まります。</translation>
    </message>
    <message>
        <source>the song starts %1 later, and from its bulk dump on it plays %2 more later, to make room for the set-up.</source>
        <translation>セットアップの場所を空けるため、曲は %1 遅れて始まり、バルクダンプ以降はさらに %2 遅れて演奏されます。</translation>
    </message>
    <message>
        <source>1 block of the bulk dump stays in the song as it was, as the set-up does not carry it: %1</source>
        <translation>セットアップが運ばないため、バルクダンプのブロック 1 個をそのまま曲に残します: %1。</translation>
    </message>
    <message>
        <source>%1 blocks of the bulk dump stay in the song as they were, as the set-up does not carry them (the first: %2)</source>
        <translation>セットアップが運ばないため、バルクダンプのブロック %1 個をそのまま曲に残します (最初のもの: %2)。</translation>
    </message>
    <message>
        <source>from its bulk dump on the song plays %1 later to make room for the set-up.</source>
        <translation>セットアップの場所を空けるため、バルクダンプ以降の曲は %1 遅れて演奏されます。</translation>
    </message>
    <message>
        <source>Wrote %1: the song (format %2, %3) with %4 in place of its bulk dump (%5); %6</source>
        <translation>%1 を書き出しました: バルクダンプ (%5) の代わりに%4を入れた曲 (フォーマット %2、%3)。%6</translation>
    </message>
    <message>
        <source>track %1 also holds a bulk dump; it is left as it is</source>
        <translation>トラック %1 にもバルクダンプがあります。そのまま残します。</translation>
    </message>
    <message>
        <source>1 changed setting is not sent</source>
        <translation>変更された設定のうち 1 個を送りません</translation>
    </message>
    <message>
        <source>%1 changed settings are not sent</source>
        <translation>変更された設定のうち %1 個を送りません</translation>
    </message>
    <message>
        <source>1 Level 3 voice is sent with bank LSB 0</source>
        <translation>レベル 3 のボイス 1 個をバンク LSB 0 で送ります</translation>
    </message>
    <message>
        <source>%1 Level 3 voices are sent with bank LSB 0</source>
        <translation>レベル 3 のボイス %1 個をバンク LSB 0 で送ります</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1。また、%2</translation>
    </message>
    <message>
        <source>At %1, %2; the document lists them.</source>
        <translation>%1 では、%2。ドキュメントに一覧があります。</translation>
    </message>
    <message>
        <source>the file is cut short there</source>
        <translation>ファイルがそこで切れています</translation>
    </message>
    <message>
        <source>its chunk ends there</source>
        <translation>チャンクがそこで終わっています</translation>
    </message>
    <message>
        <source>its data is damaged there</source>
        <translation>データがそこで壊れています</translation>
    </message>
    <message>
        <source>1 block of its bulk dump was read</source>
        <translation>バルクダンプのうち 1 ブロックを読みました</translation>
    </message>
    <message>
        <source>%1 blocks of its bulk dump were read</source>
        <translation>バルクダンプのうち %1 ブロックを読みました</translation>
    </message>
    <message>
        <source>%1, the last at %2</source>
        <translation>%1 (最後は %2)</translation>
    </message>
    <message>
        <source>track %1 ends at byte %2, before its End of Track (%3): %4; nothing after that point was read</source>
        <translation>トラック %1 はエンド・オブ・トラックより前のバイト %2 で終わっています (%3)。%4。それ以降は読んでいません</translation>
    </message>
    <message>
        <source>Warning: %1.</source>
        <translation>警告: %1。</translation>
    </message>
    <message>
        <source>1 event before the dump changes nothing the set-up holds and stays as it is: %1</source>
        <translation>ダンプより前のイベント 1 個はセットアップが持つものを何も変えないため、そのまま残します: %1。</translation>
    </message>
    <message>
        <source>%1 events before the dump change nothing the set-up holds and stay as they are; the first: %2</source>
        <translation>ダンプより前のイベント %1 個はセットアップが持つものを何も変えないため、そのまま残します (最初のもの: %2)。</translation>
    </message>
    <message>
        <source>in a track of its own (track %1), just before its first note (track %2, tick %3)</source>
        <translation>を専用のトラック (トラック %1) に入れ、最初の音符 (トラック %2、ティック %3) の直前に置きました</translation>
    </message>
    <message>
        <source>just before its first note (tick %1)</source>
        <translation>を最初の音符 (ティック %1) の直前に入れました</translation>
    </message>
    <message>
        <source>in a track of its own (track %1), after its last event, as it holds no note</source>
        <translation>を専用のトラック (トラック %1) に入れ、音符がないため最後のイベントの後に置きました</translation>
    </message>
    <message>
        <source>after its last event, as it holds no note</source>
        <translation>を、音符がないため最後のイベントの後に入れました</translation>
    </message>
    <message>
        <source>the song starts %1 later, and from its first note on it plays %2 more later, to make room for the set-up.</source>
        <translation>セットアップの場所を空けるため、曲は %1 遅れて始まり、最初の音符以降はさらに %2 遅れて演奏されます。</translation>
    </message>
    <message>
        <source>from its first note on the song plays %1 later to make room for the set-up.</source>
        <translation>セットアップの場所を空けるため、最初の音符以降の曲は %1 遅れて演奏されます。</translation>
    </message>
    <message>
        <source>the song (format %1, %2) with %3 %4; %5</source>
        <translation>曲 (フォーマット %1、%2) の%3%4。%5</translation>
    </message>
    <message>
        <source>Wrote %1: %2</source>
        <translation>%1 を書き出しました: %2</translation>
    </message>
    <message>
        <source>cannot put the set-up of %1 into %2: %3; nothing was written</source>
        <translation>%1 のセットアップを %2 に入れられません: %3。何も書き出していません。</translation>
    </message>
</context>
<context>
    <name>ReportLabel</name>
    <message>
        <source>What was written</source>
        <translation>書き出した内容</translation>
    </message>
</context>
<context>
    <name>RunMessages</name>
    <message>
        <source>The song cannot be written with its set-up:
  %1: %2.

The set-up file still works: choose &quot;set-up only&quot; in the Preferences.</source>
        <translation>セットアップ付きの曲は書き出せません:
  %1: %2。

セットアップ・ファイルは使えます: 環境設定で「セットアップのみ」を選んでください。</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>変換</translation>
    </message>
</context>
<context>
    <name>SendRun</name>
    <message>
        <source>Send to Tone Generator</source>
        <translation>音源へ送信</translation>
    </message>
    <message>
        <source>%1 is not a Standard MIDI File.</source>
        <translation>%1 はスタンダード MIDI ファイルではありません。</translation>
    </message>
    <message>
        <source>The set-up of %1 cannot be made: %2</source>
        <translation>%1 のセットアップを作れません: %2</translation>
    </message>
    <message>
        <source>%1 cannot be played: %2</source>
        <translation>%1 は再生できません: %2</translation>
    </message>
    <message>
        <source>%1 holds no MIDI message to send.</source>
        <translation>%1 には送信する MIDI メッセージがありません。</translation>
    </message>
    <message>
        <source>
Nothing was sent.</source>
        <translation>
何も送信していません。</translation>
    </message>
    <message>
        <source>There is no MIDI output port (%1).
Connect this computer&apos;s MIDI out to the tone generator&apos;s MIDI in and switch it on, then try again.</source>
        <translation>MIDI 出力ポートがありません (%1)。
このコンピューターの MIDI 出力を音源の MIDI IN につなぎ、電源を入れてから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>; All Notes Off sent on channel %1</source>
        <translation>。チャンネル %1 にオールノートオフを送信しました</translation>
    </message>
    <message>
        <source>; All Notes Off sent on channels %1</source>
        <translation>。チャンネル %1 にオールノートオフを送信しました</translation>
    </message>
    <message>
        <source>Cannot send to %1: %2
%3 of %4 were sent%5.</source>
        <translation>%1 に送信できません: %2
%4 のうち %3 を送信しました%5。</translation>
    </message>
    <message>
        <source>Stopped after %1 of %2%3</source>
        <translation>%2 のうち %1 を送信して停止しました%3</translation>
    </message>
    <message>
        <source>Sent %1 to &apos;%2&apos; in %3</source>
        <translation>%1 を &apos;%2&apos; に %3 で送信しました</translation>
    </message>
</context>
<context>
    <name>SentWords</name>
    <message>
        <source>yes</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>yes, always sent</source>
        <translation>はい、常に送信</translation>
    </message>
    <message>
        <source>yes, with bank LSB 0</source>
        <translation>はい、バンク LSB は 0</translation>
    </message>
    <message>
        <source>no, Level 3 only</source>
        <translation>いいえ、レベル 3 のみ</translation>
    </message>
    <message>
        <source>no, Level 2 and 3</source>
        <translation>いいえ、レベル 2 と 3</translation>
    </message>
    <message>
        <source>no, unchanged</source>
        <translation>いいえ、変更なし</translation>
    </message>
    <message>
        <source>no, not a data byte</source>
        <translation>いいえ、データ・バイトではない</translation>
    </message>
    <message>
        <source>no</source>
        <translation>いいえ</translation>
    </message>
</context>
<context>
    <name>MessageKind</name>
    <message>
        <source>VQ parameter change</source>
        <translation>VQ パラメーター・チェンジ</translation>
    </message>
    <message>
        <source>VQ bulk dump</source>
        <translation>VQ バルク・ダンプ</translation>
    </message>
    <message>
        <source>GM System On</source>
        <translation>GM システム・オン</translation>
    </message>
    <message>
        <source>VQ System On</source>
        <translation>VQ システム・オン</translation>
    </message>
    <message>
        <source>master volume</source>
        <translation>マスター・ボリューム</translation>
    </message>
    <message>
        <source>System Exclusive</source>
        <translation>システム・エクスクルーシブ</translation>
    </message>
    <message>
        <source>control change</source>
        <translation>コントロール・チェンジ</translation>
    </message>
    <message>
        <source>program change</source>
        <translation>プログラム・チェンジ</translation>
    </message>
    <message>
        <source>pitch bend</source>
        <translation>ピッチ・ベンド</translation>
    </message>
    <message>
        <source>note</source>
        <translation>ノート</translation>
    </message>
    <message>
        <source>meta event</source>
        <translation>メタ・イベント</translation>
    </message>
    <message>
        <source>message</source>
        <translation>メッセージ</translation>
    </message>
</context>
<context>
    <name>IntoReport</name>
    <message>
        <source>%1 with the set-up of %2: %3</source>
        <translation>%2 のセットアップを入れた %1: %3</translation>
    </message>
</context>
<context>
    <name>IntoRun</name>
    <message>
        <source>Open it, and choose &quot;song with set-up&quot; as its output file.</source>
        <translation>そのファイルを開き、出力ファイルに「セットアップ付きの曲」を選んでください。</translation>
    </message>
    <message>
        <source>Its set-up is too large to be explained in memory.</source>
        <translation>セットアップが大きすぎて、メモリー内で説明できません。</translation>
    </message>
    <message>
        <source>its set-up is too large to be made in memory</source>
        <translation>セットアップが大きすぎて、メモリー内で作れません</translation>
    </message>
    <message>
        <source>it holds no VQ bulk dump</source>
        <translation>VQ バルクダンプがありません</translation>
    </message>
    <message>
        <source>Putting the set-up of %1 into the songs...</source>
        <translation>%1 のセットアップを曲に入れています...</translation>
    </message>
    <message>
        <source>The set-up of %1 is in 1 song; Save As writes it.</source>
        <translation>%1 のセットアップを 1 曲に入れました。「名前を付けて保存」で書き出します。</translation>
    </message>
    <message>
        <source>The set-up of %1 is in %2 songs; Save As writes each of them.</source>
        <translation>%1 のセットアップを %2 曲に入れました。「名前を付けて保存」でそれぞれ書き出します。</translation>
    </message>
</context>
</TS>
