#include "framework/testing/layout_check.h"

#include "framework/ui/window_opener.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvo::testing {

using namespace Qt::StringLiterals;

namespace {

// Faults known and accepted, each with its reason. A window or control named "*" matches any;
// a grid's column is named "<grid>.<title>".
struct Excecao {
    const char *janela;
    const char *controle;
    const char *motivo;
};
constexpr Excecao kExcecoes[] = {
    {"*", "qt_scrollarea_hcontainer", "barras de rolagem internas do Qt"},
    {"*", "qt_scrollarea_vcontainer", "barras de rolagem internas do Qt"},
    // Receipt: the supplier's figures as its document writes them, and the converted ones with
    // the decimals the entry keeps.
    {"frmNFeEntrada", "wwdbgridItensEntrada.Quantidade", "quantidade do documento, 4 casas"},
    {"frmNFeEntrada", "wwdbgridItensEntrada.Valor Unitário", "preço do documento como veio"},
    {"frmNFeEntrada", "wwdbgridItensEntrada.Qtd Entrada", "quantidade convertida, 4 casas"},
    {"frmNFeEntrada", "wwdbgridItensEntrada.Vr. Unit. Entrada", "preço convertido, 10 casas"},
    // Commercial.
    {"TfrmCorte", "grdItens.Qtd Pedidos", "número de pedidos, inteiro"},
    {"TfrmCorte", "grdLotesHoje.Qtd Pedidos", "número de pedidos, inteiro"},
    {"TfrmCorte", "grdSubstituicao.Descrição", "do produto e do substituto, título de ambas"},
    {"frmEquipExposicao", "dbGridMain.Qtd", "número de equipamentos, inteiro"},
    // Inventory: the count import shows the clerk's own sheet, titles and decimals as it has
    // them (these are the model sheet's titles).
    {"frmInventarioImportacaoPlanilha", "GRID_000.Quantidade", "a coluna da planilha do usuário"},
    {"frmInventarioImportacaoPlanilha", "GRID_000.Valor de Custo", "a coluna da planilha do usuário"},
    // pricing
    {"frmVincCliProd", "dbgItens.Qtd. Itens", "contagem de componentes da cesta, sem decimais"},
    // receivables
    {"frmBaixaAuto", "dbgFichaFinanc.Qtd", "número de pagamentos, inteiro"},
    {"frmBaixaAuto", "dbgFichaFinancCob.Qtd", "número de pagamentos, inteiro"},
    {"frmBaixaAuto", "dbgIntegracaoCX.Qtd.", "número de recebimentos da linha, inteiro"},
    // nfe
    {"frmParametros", "dbGridMain.Qtd.Vias Imp.DANFE", "número de vias do DANFE, inteiro"},
    // taxbooks
    {"TfrmLogIntegracaoContabil", "dbGridMain.Qtd.registros", "registros de uma geração, inteiro"},
    {"frmManutencaoRICMS", "dbGridMain.CNPJ/CPF", "do cliente e do fornecedor, ao lado de cada nome"},
    // logistics
    {"frmRomaHistorico", "dbgRomaHist.Qtd.Entregas", "número de entregas da carga, inteiro"},
    {"frmRomaHistorico", "dbgRomaHist.Qtd.Pedidos", "número de documentos da carga, inteiro"},
    // stock: the boleto line's panel opens over the page, beside its box, until confirmed
    {"frmNFConhecimentoTransp", "pnlBoleto", "painel aberto sobre a página, como no movimento"},
    // salesforce: a day's counts of the connector service's log rows
    {"frmLogAuditoria", "wwdbgrdLogRegistros.Total Sucessos", "contagem de registros, inteiro"},
    {"frmLogAuditoria", "wwdbgrdLogRegistros.Total Erros", "contagem de registros, inteiro"},
    {"frmLogAuditoria", "wwdbgrdLogRegistros.Total Alertas", "contagem de registros, inteiro"},
    {"frmLogAuditoria", "wwdbgrdLogRegistros.Total Registros", "contagem de registros, inteiro"},
    // salesforce: an alert rule's limits are a value per kilogram with three decimals
    {"TfrmRegrasAlertas", "dbGridMain.Valor 1", "limite de valor por quilo, 3 casas"},
    {"TfrmRegrasAlertas", "dbGridMain.Valor 2", "limite de valor por quilo, 3 casas"},
    {"TfrmConsultaPedidosSAP", "grdItens.SEQ_PEDIDO", "o nome do campo no leiaute do SAP"},
    // barcode receiving: how many lines a purchase order has
    {"TfrmCodeBarReceb", "grdPedidos.Qtd.Itens", "número de itens do pedido, inteiro"},
    {"TfrmCodeBarReceb", "grdComposicao.Qtd.Itens", "número de itens do pedido, inteiro"},
    // admin: the rows of a statement the user wrote, titled by the statement's own columns
    {"TfrmRyQuery", "wwdbgrdResults.*", "colunas da consulta digitada, como ela as nomeia"},
    {"TfrmApoioBrowser", "dbgResultPesq.*", "colunas do comando guardado, como ele as nomeia"},
    // The average-cost closing's runs count products.
    {"frmExecucoesCustoMedio", "dbgExecucoes.Qtd Produtos \nProcessados",
     "contagem de produtos, inteiro"},
    {"frmExecucoesCustoMedio", "dbgExecucoes.Qtd Produtos \nNão Processados",
     "contagem de produtos, inteiro"},
    // The cost table's production totals are quantities, three decimals as the table keeps.
    {"frmGeraTabCustos", "wwdbgrdCustos.Total \nProdução bruta", "quantidade produzida, 3 casas"},
    {"frmGeraTabCustos", "wwdbgrdCustos.Total \nProdução líquida", "quantidade produzida, 3 casas"},
    // commissions: the scoring's sale unit, always 1, shown "0.00" as its register writes it
    {"TfrmPontuacaoProdutos", "dbGridMain.Qtd", "a unidade de venda, sempre 1, formato 0.00"},
    // The entries-book composition titles its ICMS base column as the book names it.
    {"frmAtualizaFiscal", "dbGridMainSup.BC_ICMS", "o título que o livro dá à base do ICMS"},
    {"frmAtualizaFiscal", "dbGridMainInf.BC_ICMS", "o título que o livro dá à base do ICMS"},
    // layout editor: a property's value of any kind, as its text shows it
    {"frmRyFocusObjectInspector", "lstEditableProperties.Valor", "valor de propriedade, como texto"},
    {"frmRyFocusObjectInspector", "lstTranslateProperties.Valor", "valor de propriedade, como texto"},
    {"frmRyFocusObjectInspector", "lstReadOnlyProperties.Valor", "valor de propriedade, como texto"},
};

bool excecao(const QString &janela, const QString &controle)
{
    return std::any_of(std::begin(kExcecoes), std::end(kExcecoes), [&](const Excecao &e) {
        const QString nome = QString::fromUtf8(e.controle);
        // "<grid>.*": every column of that grid
        const bool colunas = nome.endsWith(u".*"_s) && controle.startsWith(nome.chopped(1));
        return (qstrcmp(e.janela, "*") == 0 || janela == QString::fromUtf8(e.janela)) &&
               (qstrcmp(e.controle, "*") == 0 || controle == nome || colunas);
    });
}

QString nomeDe(const QWidget *w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    return QString::fromLatin1(w->metaObject()->className());
}

// Widgets whose insides are the widget's own business: their parts are not checked.
bool composto(const QWidget *w)
{
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QTabBar *>(w) || qobject_cast<const QToolBar *>(w) ||
           qobject_cast<const QMenuBar *>(w) || qobject_cast<const QStatusBar *>(w) ||
           qobject_cast<const QCalendarWidget *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           (qobject_cast<const QAbstractScrollArea *>(w) &&
            !qobject_cast<const QMdiArea *>(w) && !qobject_cast<const QScrollArea *>(w));
}

// A shape drawn under controls (a bevel, a plain panel without a layout of its own).
bool decoracao(const QWidget *w)
{
    if (w->metaObject() == &QFrame::staticMetaObject && !w->layout())
        return true;
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text().isEmpty();
    return false;
}

QString semMnemonico(QString text)
{
    text.replace(u"&&"_s, u"\x01"_s);
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

int larguraTexto(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

void verificaTextoRotulo(const QLabel *label, const QString &nome, QStringList &faltas)
{
    if (label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull())
        return;
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return;
    const QString text = label->buddy() ? semMnemonico(label->text()) : label->text();
    const int margem = 2 * label->margin() + std::max(0, label->indent());
    const int precisa = larguraTexto(label->fontMetrics(), text) + margem;
    const int tem = label->contentsRect().width();
    if (precisa > tem + 1)
        faltas << u"%1: texto '%2' não cabe em %3 px (precisa de %4)"_s.arg(
                      nome, text.simplified(), QString::number(tem), QString::number(precisa));
}

void verificaTextoBotao(const QAbstractButton *button, const QString &nome, QStringList &faltas)
{
    const QString text = semMnemonico(button->text());
    if (text.trimmed().isEmpty())
        return;
    int precisa = larguraTexto(button->fontMetrics(), text);
    // A strip whose title reads upwards holds it along its height.
    if (button->property("textoVertical").toBool()) {
        if (precisa + 8 > button->height() + 1)
            faltas << u"%1: texto '%2' não cabe em %3 px (precisa de %4)"_s.arg(
                          nome, text.simplified(), QString::number(button->height()),
                          QString::number(precisa + 8));
        return;
    }
    const auto *tool = qobject_cast<const QToolButton *>(button);
    // A tool button that shows its text only draws no icon.
    if (!button->icon().isNull() && !(tool && tool->toolButtonStyle() == Qt::ToolButtonTextOnly))
        precisa += button->iconSize().width() + 4;
    if (tool) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly ||
            tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            return;
        precisa += 6;
    } else if (qobject_cast<const QCheckBox *>(button) ||
               qobject_cast<const QRadioButton *>(button)) {
        const QStyle *s = button->style();
        precisa += s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                   s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    } else if (const auto *push = qobject_cast<const QPushButton *>(button); push && push->isFlat()) {
        precisa += 2; // a flat button read as a caption draws no frame around its text
    } else {
        precisa += 8;
    }
    if (precisa > button->width() + 1)
        faltas << u"%1: texto '%2' não cabe em %3 px (precisa de %4)"_s.arg(
                      nome, text.simplified(), QString::number(button->width()),
                      QString::number(precisa));
}

// The room for text inside a line edit, the cursor's room taken off both sides.
int larguraUtil(const QLineEdit *edit)
{
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                  &opt, edit)
                                     : 0;
    const QRect texto = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    const QMargins m = edit->textMargins();
    return texto.width() - m.left() - m.right() - 4;
}

// An empty field's hint of how to type its value ("dd/mm/aaaa hh:mm") shows whole: a field
// too narrow for it is too narrow for the value.
void verificaTextoVazio(const QLineEdit *edit, const QString &nome, QStringList &faltas)
{
    static const QRegularExpression formato(u"^[dmahsDMAHS0-9_/.:,() -]+$"_s);
    const QString dica = edit->placeholderText();
    if (dica.isEmpty() || !formato.match(dica).hasMatch())
        return;
    const int tem = larguraUtil(edit);
    const int precisa = edit->fontMetrics().horizontalAdvance(dica);
    if (precisa > tem)
        faltas << u"%1: dica '%2' não cabe em %3 px (precisa de %4)"_s.arg(
                      nome, dica, QString::number(tem), QString::number(precisa));
}

// A field with a mask, a date or a number shows the whole of it.
void verificaTextoMascara(const QLineEdit *edit, const QString &nome, QStringList &faltas)
{
    static const QRegularExpression numeroOuData(u"^[-+]?[\\d][\\d/.,: -]*$"_s);
    if (edit->text().isEmpty()) {
        verificaTextoVazio(edit, nome, faltas);
        return;
    }
    if (edit->inputMask().isEmpty() && !numeroOuData.match(edit->displayText()).hasMatch())
        return;
    const int tem = larguraUtil(edit);
    const int precisa = edit->fontMetrics().horizontalAdvance(edit->displayText());
    if (precisa > tem)
        faltas << u"%1: '%2' não cabe em %3 px (precisa de %4)"_s.arg(
                      nome, edit->displayText(), QString::number(tem), QString::number(precisa));
}

// Column titles that are a column's name (letters and digits joined by underscores, or a
// name the tables use) rather than a caption.
bool tituloCru(const QString &title)
{
    // "COD_PROD" or "Cod_Fil": a name joined by underscores is never a caption.
    static const QRegularExpression columnName(u"^[A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]*$"_s);
    static const QStringList bareNames{u"DESCRICAO"_s, u"CODBARRAS"_s, u"UNID"_s,
                                       u"GRUPO"_s,     u"MARCA"_s,     u"CLASSE"_s,
                                       u"FANTASIA"_s,  u"ABREV"_s};
    return columnName.match(title).hasMatch() || bareNames.contains(title);
}

// How many decimals a column titled so must show: 2 for money, 3 for quantities, −1 when
// the title says neither.
int casasPeloTitulo(const QString &title)
{
    // A pivot grid's grand-total column ("Total - Meta Qtd.") shows its data field's figure.
    if (title.startsWith(u"Total - "_s))
        return casasPeloTitulo(title.mid(8));
    static const QRegularExpression dinheiro(
        u"^(valor|vlr|vl\\.|vr\\.|total|preço|preco|saldo|r\\$)"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression quantidade(u"^(qtd|qtde|quant|qt\\.)"_s,
                                               QRegularExpression::CaseInsensitiveOption);
    // A balance or total of stock or weight ("Saldo Estoque", "Total Peso KG") is a quantity.
    static const QRegularExpression medida(u"^(saldo|total)\\b.*\\b(estoque|peso|kg)\\b"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    if (medida.match(title).hasMatch())
        return 3;
    if (dinheiro.match(title).hasMatch())
        return 2;
    if (quantidade.match(title).hasMatch())
        return 3;
    return -1;
}

void verificaColunaNumerica(const QTableView *grid, int column, const QString &title,
                            const QString &nome, QStringList &faltas)
{
    const int casas = casasPeloTitulo(title);
    if (casas < 0)
        return;
    static const QRegularExpression numero(u"^-?\\d{1,3}(\\.?\\d{3})*(,(\\d+))?$"_s);
    const QAbstractItemModel *model = grid->model();
    const int rows = std::min(model->rowCount(), 20);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex index = model->index(r, column);
        const QString text = index.data(Qt::DisplayRole).toString().trimmed();
        const QRegularExpressionMatch m = numero.match(text);
        if (!m.hasMatch())
            continue; // a code, a text or an empty cell
        const int tem = int(m.capturedLength(3)); // the digits after the comma
        const QVariant alinhamento = index.data(Qt::TextAlignmentRole);
        const Qt::Alignment a =
            alinhamento.metaType() == QMetaType::fromType<Qt::Alignment>()
                ? alinhamento.value<Qt::Alignment>()
                : Qt::Alignment(alinhamento.toInt());
        const bool direita = a & Qt::AlignRight;
        if (tem != casas || !direita) {
            faltas << u"%1: coluna '%2' mostra '%3'%4; esperado %5 casas decimais à direita"_s
                          .arg(nome, title, text, direita ? QString() : u" à esquerda"_s)
                          .arg(casas);
            return;
        }
    }
}

// The rows' own code ("Código") shows on every row listed: an empty column reads another
// field than the one the rows carry. Other codes ("Cód", "Cód. Integração") may stay empty.
void verificaColunaCodigo(const QTableView *grid, int column, const QString &title,
                          const QString &nome, QStringList &faltas)
{
    const QAbstractItemModel *model = grid->model();
    const int rows = std::min(model->rowCount(), 20);
    if (rows == 0 || title != u"Código"_s)
        return;
    for (int r = 0; r < rows; ++r)
        if (!model->index(r, column).data(Qt::DisplayRole).toString().trimmed().isEmpty())
            return;
    faltas << u"%1: coluna '%2' vazia nas %3 linhas listadas"_s.arg(nome, title).arg(rows);
}

void verificaGrade(const QString &janela, const QTableView *grid, const QString &nome,
                   QStringList &faltas)
{
    const QAbstractItemModel *model = grid->model();
    if (!model)
        return;
    QStringList vistos;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c) || grid->horizontalHeader()->sectionSize(c) == 0)
            continue;
        const QString title = model->headerData(c, Qt::Horizontal, Qt::DisplayRole)
                                  .toString()
                                  .trimmed();
        if (excecao(janela, nome + u'.' + title))
            continue;
        // A title cut to less than three quarters by its column's width cannot be read (a
        // title of several lines is read line by line). A stretched column's width is what
        // its neighbours leave, judged by the window's own tests.
        const QHeaderView *cabecalho = grid->horizontalHeader();
        const int larguraTitulo = larguraTexto(cabecalho->fontMetrics(), title);
        const int largura = cabecalho->sectionSize(c);
        if (cabecalho->sectionResizeMode(c) != QHeaderView::Stretch &&
            4 * largura < 3 * larguraTitulo)
            faltas << u"%1: título '%2' não cabe na coluna de %3 px (precisa de %4)"_s.arg(
                          nome, title.simplified(), QString::number(largura),
                          QString::number(larguraTitulo));
        if (tituloCru(title))
            faltas << u"%1: coluna com o nome cru '%2'"_s.arg(nome, title);
        else if (!title.isEmpty() && vistos.contains(title))
            faltas << u"%1: coluna '%2' aparece duas vezes"_s.arg(nome, title);
        vistos << title;
        // A column is excepted as "<grid>.<title>".
        if (!excecao(janela, nome + u'.' + title)) {
            verificaColunaNumerica(grid, c, title, nome, faltas);
            verificaColunaCodigo(grid, c, title, nome, faltas);
        }
    }
}

void verificaFilhos(const QWidget *janela, const QWidget *pai, QStringList &faltas)
{
    QList<const QWidget *> visiveis;
    for (const QObject *o : pai->children()) {
        const auto *w = qobject_cast<const QWidget *>(o);
        if (!w || w->isWindow() || w->isHidden() || !w->isVisibleTo(janela))
            continue;
        if (w->width() <= 0 || w->height() <= 0)
            continue;
        visiveis << w;
    }
    const QRect dentro = pai->rect();
    // What a scroll area holds may reach past it, unless it cannot be scrolled to.
    const auto *rolagem = qobject_cast<const QScrollArea *>(pai->parentWidget());
    if (rolagem && rolagem->viewport() != pai)
        rolagem = nullptr;
    for (const QWidget *w : visiveis) {
        const QString nome = nomeDe(w);
        if (excecao(janela->objectName(), nome))
            continue;
        if (rolagem && w == rolagem->widget()) {
            if ((w->width() > pai->width() + 1 &&
                 rolagem->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) ||
                (w->height() > pai->height() + 1 &&
                 rolagem->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff))
                faltas << u"%1: cortado em %2 sem barra de rolagem"_s.arg(nome, nomeDe(rolagem));
        } else if (!dentro.adjusted(-1, -1, 1, 1).contains(w->geometry()))
            faltas << u"%1: fora %2 (%3,%4 %5x%6 em %7x%8)"_s.arg(
                          nome, pai == janela ? u"da janela"_s : u"de "_s + nomeDe(pai),
                          QString::number(w->x()), QString::number(w->y()),
                          QString::number(w->width()), QString::number(w->height()),
                          QString::number(pai->width()), QString::number(pai->height()));
        if (const auto *label = qobject_cast<const QLabel *>(w))
            verificaTextoRotulo(label, nome, faltas);
        else if (const auto *edit = qobject_cast<const QLineEdit *>(w))
            verificaTextoMascara(edit, nome, faltas);
        else if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            verificaTextoBotao(button, nome, faltas);
        if (const auto *grid = qobject_cast<const QTableView *>(w))
            verificaGrade(janela->objectName(), grid, nome, faltas);
        if (!composto(w))
            verificaFilhos(janela, w, faltas);
    }
    // Controls laid over one another: the one below cannot be read or clicked.
    for (int i = 0; i < visiveis.size(); ++i) {
        if (decoracao(visiveis[i]))
            continue;
        for (int j = i + 1; j < visiveis.size(); ++j) {
            if (decoracao(visiveis[j]))
                continue;
            const QRect comum = visiveis[i]->geometry() & visiveis[j]->geometry();
            if (comum.width() > 2 && comum.height() > 2 &&
                !excecao(janela->objectName(), nomeDe(visiveis[i])) &&
                !excecao(janela->objectName(), nomeDe(visiveis[j])))
                faltas << u"%1: sob %2"_s.arg(nomeDe(visiveis[i]), nomeDe(visiveis[j]));
        }
    }
}

// The frame and title a sub-window puts around a window in the MDI area. Measured once, off
// the screen: a shown area would take the activation from the window under test and, gone,
// leave no window active, for the first window measured in the process only.
QSize molduraSubjanela()
{
    static const QSize moldura = [] {
        QMdiArea area;
        area.setAttribute(Qt::WA_DontShowOnScreen);
        area.resize(800, 600);
        auto *inner = new QWidget;
        inner->resize(300, 200);
        QMdiSubWindow *sub = area.addSubWindow(inner);
        sub->resize(400, 300);
        area.show();
        sub->show();
        QCoreApplication::processEvents();
        return sub->size() - inner->size();
    }();
    return moldura;
}

void esperaLayout()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A sub-window's title shows whole beside its icon and its buttons: a clerk tells the open
// windows apart by it.
void verificaTitulo(const QMdiSubWindow *sub, QStringList &faltas)
{
    const QString titulo = sub->windowTitle();
    if (titulo.isEmpty())
        return;
    // The icon and the three buttons each take about a title bar's height.
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    const int botao = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    const QRect texto(0, 0, sub->width() - 4 * botao - 10, botao);
    const int precisa = sub->fontMetrics().horizontalAdvance(titulo);
    if (precisa > texto.width() + 1)
        faltas << u"título '%1' não cabe em %2 px (precisa de %3)"_s.arg(
                      titulo, QString::number(texto.width()), QString::number(precisa));
}

} // namespace

QSize areaJanelas(QSize tela)
{
    return tela - QSize(264, 60);
}

QStringList problemasLayout(QWidget *window)
{
    QStringList faltas;
    verificaFilhos(window, window, faltas);
    return faltas;
}

QStringList problemasNaTela(QWidget *window, QSize tela, const QString &name)
{
    QWidget *moldura = window;
    QSize sala = areaJanelas(tela);
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    if (sub)
        moldura = sub;
    const QRect antes = moldura->geometry();
    if (!moldura->isVisible())
        moldura->show();
    // What the window still has pending (its opener's second measure) runs first, as on the
    // clerk's screen, so it does not undo the fit below.
    esperaLayout();
    if (!sub)
        sala -= molduraSubjanela();
    ui::fitsTheArea(moldura, QRect(QPoint(0, 0), sala));
    esperaLayout();
    QStringList faltas;
    if (moldura->width() > sala.width() || moldura->height() > sala.height())
        faltas << u"janela de %1x%2 maior que a área de %3x%4"_s.arg(
                      QString::number(moldura->width()), QString::number(moldura->height()),
                      QString::number(sala.width()), QString::number(sala.height()));
    if (sub)
        verificaTitulo(sub, faltas);
    faltas += problemasLayout(window);
    if (!qEnvironmentVariableIsEmpty("TARVO_PICTURES"))
        salvaFoto(window->grab().toImage(),
                  u"%1-%2"_s.arg(name.isEmpty() ? nomeDe(window) : name,
                                 QString::number(tela.width())));
    moldura->setGeometry(antes);
    esperaLayout();
    return faltas;
}

void dimensionaComoNova(QWidget *window, QSize tela)
{
    // As Qt shows a new window: its layout's size, at most two thirds of the screen in the
    // directions it stretches.
    QSize inicio = window->sizeHint().expandedTo(window->minimumSize());
    const Qt::Orientations estica =
        window->layout() ? window->layout()->expandingDirections() : Qt::Orientations();
    if (estica & Qt::Horizontal)
        inicio.setWidth(std::min(inicio.width(), tela.width() * 2 / 3));
    if (estica & Qt::Vertical)
        inicio.setHeight(std::min(inicio.height(), tela.height() * 2 / 3));
    window->resize(inicio.expandedTo(window->minimumSize()));
    esperaLayout();
    // Fitted to the screen, then measured again once laid out, as the opener does.
    for (int vez = 0; vez < 2; ++vez) {
        ui::fitsTheArea(window, QRect(QPoint(0, 0), tela));
        esperaLayout();
    }
}

QStringList problemasJanelaPropria(QWidget *window, QSize tela)
{
    if (!window->isWindow())
        return {};
    const QRect antes = window->geometry();
    dimensionaComoNova(window, tela);
    QStringList faltas;
    // Beside the tree, its frame included; the main window's bars it may cover.
    const QSize sala(areaJanelas(tela).width() - molduraSubjanela().width(), tela.height());
    if (window->width() > sala.width() || window->height() > sala.height())
        faltas << u"janela própria de %1x%2 cobre a árvore: maior que a área de %3x%4 ao lado"_s
                      .arg(QString::number(window->width()), QString::number(window->height()),
                           QString::number(sala.width()), QString::number(sala.height()));
    window->setGeometry(antes);
    esperaLayout();
    return faltas;
}

void salvaFoto(const QImage &picture, const QString &name)
{
    const QString pasta = qEnvironmentVariable("TARVO_PICTURES");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    EXPECT_TRUE(picture.save(QDir(pasta).filePath(name + u".png"_s))) << name.toStdString();
}

void expectFitsClerkScreens(QWidget *window, const QString &name)
{
    ASSERT_NE(window, nullptr);
    const QString base = name.isEmpty() ? nomeDe(window) : name;
    for (QSize tela : {kTela1280, kTela1366}) {
        for (const QString &falta : problemasNaTela(window, tela, name))
            ADD_FAILURE() << base.toStdString() << " em " << tela.width() << "x" << tela.height()
                          << ": " << falta.toStdString();
    }
}

} // namespace tarvo::testing
