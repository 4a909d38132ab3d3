"""Writes the demo book into content/demo: pages, style sheet, tree files and structure files; with
--pictures also the illustrations and toolbar glyphs (they need ImageMagick's convert, which the
build machines lack, so the results are kept in the tree and never made by the build).

    python3 content/make_demo_book/make_demo.py [DEMO_FOLDER] [--pictures]

Without --pictures the pages take the sizes of the pictures kept in content/demo, wherever they go.

Every text is written in Windows-1251 with CR LF line ends, the glossary in UTF-8."""
import html
import os
import sys

from chapters import CHAPTERS, GLOSSARY, INDEX, START_TITLE
from raster import picture_size

HERE = os.path.dirname(os.path.abspath(__file__))
ARGS = [a for a in sys.argv[1:] if not a.startswith('--')]
TREE_DEMO = os.path.join(HERE, '..', 'demo')
DEMO = ARGS[0] if ARGS else TREE_DEMO
CONTENT = os.path.join(DEMO, 'content')
MAKE_PICTURES = '--pictures' in sys.argv
PICTURES = os.path.join(DEMO if MAKE_PICTURES else TREE_DEMO, 'content', 'pic')


def write(path, text, encoding='cp1251'):
    data = text.replace('\r\n', '\n').replace('\n', '\r\n').encode(encoding)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


META = {
    'short': '<meta charset="windows-1251">\n',
    'http-equiv': '<meta http-equiv="Content-Type" content="text/html; charset=windows-1251">\n',
    'none': '',
}


def head(title, meta):
    return ('<!DOCTYPE html>\n<html lang="ru">\n<head>\n' + meta + f'<title>{title}</title>\n'
            '<link rel="stylesheet" href="book.css">\n</head>\n')


def anchor_heading(style, anchor, caption):
    if style == 'id':
        return f'<h2 id="{anchor}">{caption}</h2>\n'
    return f'<h2><a name="{anchor}"></a>{caption}</h2>\n'


def block_html(block, style):
    kind = block[0]
    if kind == 'p':
        return f'<p>{block[1]}</p>\n'
    if kind == 'h2':
        return anchor_heading(style, block[1], block[2])
    if kind == 'fig':
        _, picture, caption, enlarged = block
        width, height = picture_size(os.path.join(PICTURES, picture))
        image = f'<img src="pic/{picture}" width="{width}" height="{height}" alt="{html.escape(caption)}">'
        if enlarged:
            image = f'<a href="pic/{enlarged[0]}">{image}</a>'
        return f'<div class="figure" style="width: {width + 2}px">{image}<br>{caption}</div>\n'
    if kind == 'note':
        text = block[1].replace('<a href=', '<a class="cmd" href=')
        return f'<div class="note"><img src="pic/leaf.gif" alt=""> {text}</div>\n'
    if kind == 'ul':
        return '<ul>\n' + ''.join(f'<li>{item}</li>\n' for item in block[1]) + '</ul>\n'
    if kind == 'q':
        items = ''.join(f'<li>{item}</li>\n' for item in block[1])
        return f'<div class="questions"><b>Вопросы и задания</b>\n<ol>\n{items}</ol>\n</div>\n'
    raise ValueError(kind)


def short_title(chapter):
    return chapter['title'].split('. ', 1)[1]


def navigation(index):
    if index == 0:
        back = '<a href="start.htm">« Титульная страница</a>'
    else:
        before = CHAPTERS[index - 1]
        back = f'<a href="{before["stem"]}.htm">« {short_title(before)}</a>'
    if index == len(CHAPTERS) - 1:
        ahead = '<a href="glossary.htm">Словарь »</a>'
    else:
        after = CHAPTERS[index + 1]
        ahead = f'<a href="{after["stem"]}.htm">{short_title(after)} »</a>'
    middle = ('<a class="cmd" href="$treeex_prev*contents">выше по оглавлению</a> | '
              '<a class="cmd" href="$treeex_next*contents">ниже по оглавлению</a>')
    return f'<div class="nav">{back}<span>{middle}</span>{ahead}</div>\n'


def chapter_page(index, chapter):
    body = ''.join(block_html(b, chapter['anchor_style']) for b in chapter['blocks'])
    return (head(chapter['title'], META[chapter['meta']]) + '<body>\n' + f'<h1>{chapter["title"]}</h1>\n' + body +
            navigation(index) + '</body>\n</html>\n')


def start_page():
    items = ''.join(f'<li><a href="{c["stem"]}.htm">{c["title"]}</a></li>\n' for c in CHAPTERS)
    return (head(START_TITLE, META['http-equiv']) + '<body class="title">\n'
            f'<h1 class="book">{START_TITLE}</h1>\n'
            '<p class="subtitle">Окружающий мир. Учебник-пример для начальной школы</p>\n'
            '<p class="cover"><img src="pic/title.png" alt="Лес, луг и река родного края"></p>\n'
            '<p>Этот учебник рассказывает о лесах и лугах, реках и болотах, полях и горах нашего края, '
            'о природе в городе и о том, как меняется природа в разные времена года.</p>\n'
            '<p>Откройте главу в оглавлении слева или по ссылке ниже. Ссылки в тексте ведут в другие главы '
            'и в <a href="glossary.htm">словарь</a>. Кнопки со стрелками на панели вверху возвращают '
            'к прочитанным страницам, а кнопка с часами показывает список недавно открытых страниц. '
            'Главу можно добавить в избранное кнопкой «В избранное» или клавишами Ctrl+D, а прочитанные '
            'главы — отметить галочкой в оглавлении. Предметный указатель (Ctrl+I) открывается '
            'в отдельном окне. Проверить себя можно тестом: кнопка «Тест» внизу окна.</p>\n'
            f'<h2>Содержание</h2>\n<ol class="toc">\n{items}</ol>\n'
            '<p class="start"><a href="ch1.htm">Начать чтение</a> &nbsp; '
            '<a class="cmd" href="$label*label_status*Приятного чтения!">Пожелание читателю</a></p>\n'
            '</body>\n</html>\n')


def glossary_page():
    rows = ''
    for anchor, term, text, page in sorted(GLOSSARY, key=lambda g: g[1]):
        stem = page.partition('#')[0].removesuffix('.htm')
        chapter = next(c for c in CHAPTERS if c['stem'] == stem)
        rows += (f'<dt id="{anchor}">{term}</dt>\n<dd>{text} '
                 f'<a href="{page}">→ {chapter["title"]}</a></dd>\n')
    return ('<!DOCTYPE html>\n<html lang="ru">\n<head>\n<meta charset="utf-8">\n<title>Словарь</title>\n'
            '<link rel="stylesheet" href="book.css">\n</head>\n<body>\n<h1>Словарь</h1>\n'
            '<p>Здесь объяснены слова, которые встречаются в главах учебника. Стрелка → ведёт '
            'в главу, где о слове рассказано подробнее.</p>\n'
            f'<dl class="glossary">\n{rows}</dl>\n'
            '<p class="note">Зимой в нашем крае бывает до −30 °C, летом — до +35 °C.</p>\n'
            '<div class="nav"><a href="ch8.htm">« Времена года</a><span></span>'
            '<a href="start.htm">Титульная страница »</a></div>\n'
            '</body>\n</html>\n')


def index_help_page():
    return ('<html>\n<head>\n<title>Предметный указатель</title>\n<link rel="stylesheet" href="book.css">\n'
            '</head>\n<body>\n<h1>Предметный указатель</h1>\n'
            '<p>Слева перечислены по алфавиту слова, о которых рассказано в учебнике. '
            'Выберите слово — справа откроется глава, где оно встречается.</p>\n'
            '<p>Кнопки со стрелками вверх и вниз переходят к соседнему слову, стрелки влево и вправо — '
            'к словам, которые вы уже смотрели, а кнопка с часами показывает весь список просмотренных слов. '
            'Закрыть указатель можно кнопкой справа или клавишей Esc.</p>\n'
            '</body>\n</html>\n')


def contents_file():
    sections = [
        ('Раздел 1. Леса и луга', ['ch1', 'ch2']),
        ('Раздел 2. Вода', ['ch3', 'ch4']),
        ('Раздел 3. Земля и люди', ['ch5', 'ch6', 'ch7']),
        ('Раздел 4. Погода', ['ch8']),
    ]
    by_stem = {c['stem']: c for c in CHAPTERS}
    lines = ['Титульная страница;content\\start.htm']
    for caption, stems in sections:
        lines.append(caption)
        for stem in stems:
            chapter = by_stem[stem]
            lines.append(f'\t{chapter["title"]};content\\{stem}.htm')
            if stem in ('ch1', 'ch3', 'ch8'):
                for block in chapter['blocks']:
                    if block[0] == 'h2':
                        lines.append(f'\t\t{block[2]};content\\{stem}.htm#{block[1]}')
    lines.append('Словарь;content\\glossary.htm')
    return '\n'.join(lines) + '\n'


def index_file():
    lines = []
    for letter, terms in INDEX:
        lines.append(letter)
        for term, page in terms:
            stem, _, anchor = page.partition('#')
            lines.append(f'\t{term};content\\{stem}.htm' + (f'#{anchor}' if anchor else ''))
    return '\n'.join(lines) + '\n'


BOOK_CSS = '''/* The pages of the demo book. */
body { font-family: "DejaVu Serif", Georgia, serif; font-size: 16px; line-height: 1.5; color: #2b2b2b;
       background: #fbf8f0; margin: 0; padding: 14px 28px 28px; }
h1 { font-family: "DejaVu Sans", Arial, sans-serif; color: #1f4e79; font-size: 25px; margin: 6px 0 12px;
     border-bottom: 2px solid #d8c089; padding-bottom: 6px; }
h2 { font-family: "DejaVu Sans", Arial, sans-serif; color: #5a3e1b; font-size: 19px; margin: 22px 0 6px; }
p { margin: 0 0 10px; }
a { color: #1f5fa8; }
a.cmd { color: #8a4b0f; text-decoration: none; border-bottom: 1px dashed #8a4b0f; }
.figure { float: right; margin: 4px 0 12px 20px; text-align: center; font-size: 13px; color: #5c5446; }
.figure img { border: 1px solid #c9b98f; border-radius: 4px; }
.note { clear: right; background: #fff8e1; border-left: 4px solid #e0b84a; padding: 8px 12px; margin: 14px 0; }
.note img { vertical-align: middle; }
.questions { clear: both; background: #eef4fa; border: 1px solid #b8cde3; border-radius: 6px; padding: 8px 14px;
             margin-top: 18px; }
.questions ol { margin: 6px 0 2px; }
.nav { clear: both; display: flex; justify-content: space-between; margin-top: 24px; padding-top: 10px;
       border-top: 1px solid #d8c089; font-family: "DejaVu Sans", Arial, sans-serif; font-size: 14px; }
body.title { text-align: center; }
body.title p, body.title ol { text-align: left; max-width: 640px; margin-left: auto; margin-right: auto; }
h1.book { font-size: 34px; border: none; margin-top: 10px; }
.subtitle { color: #5a3e1b; font-style: italic; text-align: center !important; }
.cover img { border: 1px solid #c9b98f; border-radius: 6px; }
.cover { text-align: center !important; }
.start { text-align: center !important; font-size: 18px; }
dl.glossary dt { font-weight: bold; color: #1f4e79; margin-top: 10px; }
dl.glossary dd { margin: 2px 0 0 24px; }
'''


def struct_main():
    return r'''; Главное окно учебника-примера: оглавление слева, страница справа
[frmMain]
type=form
caption=Природа родного края
title=Природа родного края
width=1000
height=680
min_width=700
min_height=460
size=true
moving=true
save_pos=true
reg_dat=\Software\Ordal\Pupilbench\Demo
skin=content\skin\book.qss*caption
splash=content\img\splash.bmp*8*20*222*360*12
but_max=but_restore*but_maximize
effect=fade
hint_color=#FFF8DC
color=#F4F1E8
action=label*label_status*Выберите раздел слева или нажмите F1

[menu_main]
type=pop_menu
caption=Об учебнике...;Галерея рисунков;Погода за год;Видео и звук;Солнце за день (Flash);Показать или скрыть оглавление;Свернуть окно
action=form_show*struct_about.txt;form_show*struct_gallery.txt;form_show*struct_tables.txt;form_show*struct_media.txt;form_show*struct_flash.txt;parpanel_show_or_hide*panel_left;form_mini
key=F1;Ctrl+G;Ctrl+Y;Ctrl+E;Ctrl+L;Ctrl+T;
last_caption=Выход
last_action=form_close
last_key=Ctrl+Q

; Избранное: закладки глав оглавления, хранятся в реестре (reg_dat)
[menu_favorites]
type=pop_menu
favorite=1
glob_action=html_load*html
caption=Добавить главу в избранное
action=treeex_add_favorite*contents
key=Ctrl+D
last_caption=Титульная страница
last_action=html_load*html*content\start.htm

; Страницы, прочитанные раньше текущей
[menu_history]
type=pop_menu
history_back=html
glob_action=html_load*html
length=60

; Меню страницы, пока показан журнал результатов
[menu_html]
type=pop_menu
caption=Очистить журнал;Печать журнала;Инструкция к тесту
action=clear_diary;print;act_instruction

[keys]
type=hot_key
full=F11*form_maxi
mini=Ctrl+M*form_mini
back=Alt+Left*html_back*html
forward=Alt+Right*html_forward*html
index=Ctrl+I*form_show*struct_index.txt
next=Ctrl+Down*treeex_next*contents
prev=Ctrl+Up*treeex_prev*contents
top=Ctrl+Home*html_go_top*html
search=Ctrl+Shift+F*search_show

[panel_top]
type=panel
align=top
height=58
skin=toolbar

[but_menu]
type=sp_button
master=panel_top
left=8
top=7
width=44
height=44
bmp=content\img\menu.bmp
hint=Меню учебника
action=menu_show*menu_main

[but_contents]
type=sp_button
master=panel_top
left=56
top=7
width=44
height=44
bmp=content\img\book.bmp
hint_down=Скрыть оглавление
hint_up=Показать оглавление
hint=Скрыть оглавление
down=1
action=sbutton_down*but_contents//parpanel_show_or_hide*panel_left

[but_about]
type=sp_button
master=panel_top
left=104
top=7
width=44
height=44
bmp=content\img\info.bmp
hint=Об учебнике (F1)
action=form_show*struct_about.txt

[but_back]
type=sp_button
master=panel_top
left=164
top=7
width=44
height=44
bmp=content\img\back.bmp
hint=Назад (Alt+Стрелка влево)
action=html_back*html

[but_forward]
type=sp_button
master=panel_top
left=212
top=7
width=44
height=44
bmp=content\img\forward.bmp
hint=Вперёд (Alt+Стрелка вправо)
action=html_forward*html

[but_history]
type=sp_button
master=panel_top
left=260
top=7
width=44
height=44
bmp=content\img\history.bmp
hint=Прочитанные страницы
action=menu_show*menu_history

[but_favorites]
type=sp_button
master=panel_top
left=308
top=7
width=44
height=44
bmp=content\img\star.bmp
hint=Избранное
action=menu_show*menu_favorites

[but_index]
type=sp_button
master=panel_top
left=356
top=7
width=44
height=44
bmp=content\img\index.bmp
hint=Предметный указатель (Ctrl+I)
action=form_show*struct_index.txt

; Заголовок страницы, которую показывает html
[label_page]
type=label
master=panel_top
left=416
top=12
width=400
height=34
font=*15*#1F4E79*b
anchor=416 12 116 *

[but_maximize]
type=sp_button
master=panel_top
width=44
height=44
top=7
anchor=* 7 60 *
bmp=content\img\max.bmp
hint=Развернуть окно
action=form_maxi

[but_restore]
type=sp_button
master=panel_top
width=44
height=44
top=7
anchor=* 7 60 *
bmp=content\img\restore.bmp
hint=Восстановить окно
visible=0
action=form_maxi

[but_exit]
type=sp_button
master=panel_top
width=44
height=44
top=7
anchor=* 7 8 *
bmp=content\img\close.bmp
hint=Выход (Ctrl+Q)
action=form_close

[panel_bottom]
type=panel
align=bottom
height=30
skin=status

[label_status]
type=label
master=panel_bottom
left=12
top=6
width=600
height=18
anchor=12 6 12 *
cut_length=1

; Проверь себя: кнопки теста; их показывает и прячет главное окно
[panel_test]
type=panel
align=bottom
height=44
skin=testbar

[label_test]
type=label
master=panel_test
left=12
top=12
width=110
height=20
caption=Проверь себя:
font=*10*#5A3E1B*b

[but_examen]
type=sp_button
master=panel_test
left=124
top=6
width=80
height=32
caption=Тест
group=1
hint=Тест по учебнику: как его проходить
action=act_instruction
skin=test

[but_test_go]
type=sp_button
master=panel_test
left=210
top=6
width=130
height=32
caption=Начать тест
hint=Составить тест и начать отвечать
action=go_examen
skin=test

[but_test_examen]
type=sp_button
master=panel_test
left=210
top=6
width=130
height=32
caption=Проверить
hint=Проверить ответы
visible=0
action=test_examen
skin=test

[but_rep_test]
type=sp_button
master=panel_test
left=210
top=6
width=130
height=32
caption=Пройти ещё раз
hint=Новый тест с другими вопросами
visible=0
action=test_rep
skin=test

[but_diary]
type=sp_button
master=panel_test
left=346
top=6
width=90
height=32
caption=Журнал
hint=Журнал результатов
action=go_diary
skin=test

[but_instruction]
type=sp_button
master=panel_test
left=442
top=6
width=110
height=32
caption=Инструкция
hint=Как проходить тест
enabled=0
action=act_instruction
skin=test

[but_print]
type=sp_button
master=panel_test
left=558
top=6
width=90
height=32
caption=Печать
hint=Напечатать страницу
action=print
skin=test

[but_no_test]
type=sp_button
master=panel_test
left=674
top=6
width=110
height=32
caption=Отказаться
hint=Отказаться от теста
visible=0
action=test_go
skin=test

; Название теста на странице результата
[label_title]
type=label
master=panel_test
left=790
top=12
width=200
height=20
visible=0
cut_length=1
anchor=790 12 140 *

; Оставшееся время теста
[label_timer]
type=label
master=panel_test
width=120
height=20
top=12
visible=0
text_align=right
font=*11*#8A2B1B*b
anchor=* 12 12 *

[panel_left]
type=parent_panel
align=left
width=26%
min_width=180
color=#ECE6D6

[label_contents]
type=label
master=panel_left
left=12
top=10
width=200
height=22
caption=Оглавление
font=*12*#5A3E1B*b

; Оглавление: галочки ставятся до загрузки (check до load)
[contents]
type=tree_ex
master=panel_left
left=10
top=38
width=200
height=300
anchor=10 38 10 50
check=1
load=content\contents.txt
action=html_load*html

[but_favorite_add]
type=button
master=panel_left
left=10
top=340
width=200
height=32
anchor=10 * 10 10
caption=В избранное
hint=Добавить выбранную главу в избранное (Ctrl+D)
action=treeex_add_favorite*contents

[split_left]
type=split
align=left
skin=default

; Страница учебника; оглавление и заголовок следуют за ней
[html]
type=html
align=client
link_tree_ex=contents
label_title=label_page
load=content\start.htm
'''


def struct_index():
    return r'''; Предметный указатель: слова по алфавиту и страница главы
[frmIndex]
type=form
caption=Предметный указатель
width=840
height=560
min_width=560
min_height=360
size=true
moving=true
esc_close=true
skin=content\skin\book.qss*caption
color=#F4F1E8
action=label*label_ihint*Выберите слово в указателе слева

; Все просмотренные слова, текущее отмечено
[menu_visits]
type=pop_menu
history_full=index
glob_action=nil

; Страница главы; заголовок над ней (label_ititle) следует за ней
[page]
type=html
align=client
load=content\index_help.htm

[panel_itop]
type=panel
align=top
height=52
skin=toolbar

[but_iprev]
type=sp_button
master=panel_itop
left=8
top=5
width=42
height=42
bmp=content\img\up.bmp
hint=Предыдущее слово
action=tree_prev*index

[but_inext]
type=sp_button
master=panel_itop
left=54
top=5
width=42
height=42
bmp=content\img\down.bmp
hint=Следующее слово
action=tree_next*index

[but_iback]
type=sp_button
master=panel_itop
left=110
top=5
width=42
height=42
bmp=content\img\back.bmp
hint=Назад по просмотренным словам
action=tree_back*index

[but_iforward]
type=sp_button
master=panel_itop
left=156
top=5
width=42
height=42
bmp=content\img\forward.bmp
hint=Вперёд по просмотренным словам
action=tree_forward*index

[but_ivisits]
type=sp_button
master=panel_itop
left=202
top=5
width=42
height=42
bmp=content\img\history.bmp
hint=Просмотренные слова
action=menu_show*menu_visits

[label_ititle]
type=label
master=panel_itop
html_title=page
left=258
top=10
width=400
height=32
font=*14*#1F4E79*b
anchor=258 10 60 *

[but_iclose]
type=sp_button
master=panel_itop
width=42
height=42
top=5
anchor=* 5 8 *
bmp=content\img\close.bmp
hint=Закрыть указатель (Esc)
action=form_close*1

[panel_ibottom]
type=panel
align=bottom
height=28
skin=status

[label_ihint]
type=label
master=panel_ibottom
left=12
top=5
width=500
height=18
anchor=12 5 12 *
cut_length=1

; Слова указателя; страница page следует за выбранным словом (link_html)
[index]
type=tree
align=left
width=250
min_width=160
load=content\index.txt
open_block=1
action=html_load*page
link_html=page
but_next=but_inext
but_prev=but_iprev
color_select=#3A5F8F
font_select=**#FFFFFF*b
skin=index

[split_index]
type=split
align=left
skin=default
'''


def enlarged_pictures():
    """(big picture, its window caption) of every figure that opens enlarged."""
    return [b[3] for c in CHAPTERS for b in c['blocks'] if b[0] == 'fig' and b[3]]


def write_picture_captions():
    """The caption file beside each enlarged picture: its name with the extension .cap."""
    for big, caption in enlarged_pictures():
        write(os.path.join(CONTENT, 'pic', os.path.splitext(big)[0] + '.cap'), caption + '\n')


def main():
    if MAKE_PICTURES:
        import pictures
        pictures.write_all(PICTURES, os.path.join(CONTENT, 'img'))
    for index, chapter in enumerate(CHAPTERS):
        write(os.path.join(CONTENT, chapter['stem'] + '.htm'), chapter_page(index, chapter))
    write(os.path.join(CONTENT, 'start.htm'), start_page())
    write(os.path.join(CONTENT, 'glossary.htm'), glossary_page(), 'utf-8')
    write(os.path.join(CONTENT, 'index_help.htm'), index_help_page())
    write(os.path.join(CONTENT, 'book.css'), BOOK_CSS)
    write(os.path.join(CONTENT, 'contents.txt'), contents_file())
    write(os.path.join(CONTENT, 'index.txt'), index_file())
    write_picture_captions()
    write(os.path.join(DEMO, 'struct_main.txt'), struct_main())
    write(os.path.join(DEMO, 'struct_index.txt'), struct_index())


if __name__ == '__main__':
    main()
