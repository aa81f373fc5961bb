/*
 * Counts an order's items by barcode, typed quantity or scale weight, on top of the order window
 * Tfrm_pedido2. A code read in edtCodBarras is checked against a snapshot of the item rows; the
 * count that results is posted to QTDCONF_FAT, and the grid colours and side fields are drawn
 * again from the dataset. When the check asks for a weighing, pesagemPendente_ stays set until
 * Enter confirms the quantity, which F12 can fill from the scale through tmrBalanca. Saving and
 * finishing first compare counts with quantities, then hand over to the base class, whose save
 * calls back to write the audit rows held in pendentes_. Rows that did not survive the save return
 * there.
 */
#include "sales/ui/frm_sep_aut_ped_vda.h"

#include "barcode/balanca_rotina.h"
#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/core/scale.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "sales/condicao_pagto_frete_pedido.h"
#include "sales/gravacao_pedido.h"
#include "sales/leitura_peso_separacao.h"
#include "sales/parametros_venda.h"
#include "sales/tdm_venda.h"
#include "sales/ui/impressoes_lista_pedidos.h"
#include "sales/ui/frm_ped_desbloqueio_geral.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

const QString S = u"S"_s;
const QString N = u"N"_s;

// Trimmed, so that blanks around a stored value do not upset a comparison or a conversion to a
// number.
QString textoCampo(const db::Dataset &d, const char *campo)
{
    return d.FieldByName(QString::fromLatin1(campo)).AsString().trimmed();
}

// Paints the picking progress: the Status column by count, every cell of the items left to be
// counted by hand in blue when the server picked the items to check.
class CoresSeparacaoDelegate : public QStyledItemDelegate {
public:
    using Cor = std::function<std::optional<QColor>(int linha, int coluna, bool &destaque)>;
    CoresSeparacaoDelegate(Cor cor, std::function<bool(int linha)> cancelado, QObject *parent)
        : QStyledItemDelegate(parent), cor_(std::move(cor)), cancelado_(std::move(cancelado))
    {
    }

protected:
    // Runs at every cell painted, after the base class has filled the option, so that what is set
    // here wins over the model's own font and colours.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        bool negrito = false;
        const std::optional<QColor> fundo = cor_(index.row(), index.column(), negrito);
        if (negrito)
            option->font.setBold(true);
        // Red text is for cells without a background: a cancelled item's coloured cell keeps the
        // black or white text chosen below, which stays readable on its colour.
        if (!fundo) {
            if (cancelado_(index.row()))
                option->palette.setColor(QPalette::Text, Qt::red);
            return;
        }
        option->backgroundBrush = *fundo;
        // Lightness runs from 0 to 255 and is the mean of the strongest and weakest colour
        // components: a pure red gives about 127, under 140, and takes white text; a pale yellow
        // such as (255, 255, 150) gives about 202 and takes black.
        const bool escuro = fundo->lightness() < 140;
        const QColor texto = escuro ? QColor(Qt::white) : QColor(Qt::black);
        option->palette.setColor(QPalette::Text, texto);
        // A selected row draws its text with this other role, so both are set or the contrast
        // would be lost on the current item.
        option->palette.setColor(QPalette::HighlightedText, texto);
    }

private:
    Cor cor_;
    std::function<bool(int linha)> cancelado_;
};

} // namespace

// The picking edits kit items too: the composition guard of the item dataset (armed by the
// tag 15) is off while it does, and armed again whatever the outcome.
class SemGuardaComposicao {
public:
    // The destructor puts back 15, not the tag found here. Two guards alive at once on the same
    // dataset would therefore arm it again when the inner one ends, so the methods that hold one
    // do not call each other.
    explicit SemGuardaComposicao(db::Dataset &itens) : itens_(itens) { itens_.SetTag(0); }
    ~SemGuardaComposicao() { itens_.SetTag(15); }
    SemGuardaComposicao(const SemGuardaComposicao &) = delete;
    SemGuardaComposicao &operator=(const SemGuardaComposicao &) = delete;

private:
    db::Dataset &itens_;
};

// Searches the layout tree in depth: the items themselves, the layouts nested in them and the
// layouts of the widgets they hold. An item without a layout hands a null pointer to the next
// level, which ends that branch with false.
bool dispostoEm(QLayout *layout, QWidget *w)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w || dispostoEm(item->layout(), w))
            return true;
        if (item->widget() && dispostoEm(item->widget()->layout(), w))
            return true;
    }
    return false;
}

// Called once, by the constructor, so a parameter changed while the window is open takes effect at
// the next opening. Several texts are trimmed here because they are compared whole later, such as
// TIPOFORMPED with "5".
ParametrosSepAut ParametrosSepAut::le(db::Database &db, int empresa, int usuario)
{
    ParametrosSepAut p;
    const ParametrosVenda v = ParametrosVenda::le(db);
    p.HABVISVLRVENDA_SEPAUT = v.HABVISVLRVENDA_SEPAUT;
    p.PROD_PARA_CONF = v.PROD_PARA_CONF;
    p.HAB_DESP_PEDVENDA = v.HAB_DESP_PEDVENDA;
    p.TIPOFORMPED = v.TIPOFORMPED.trimmed();
    p.OBRIGA_CODBARRAS_PROD_SPAUT = v.OBRIGA_CODBARRAS_PROD_SPAUT;
    p.TAM_COD_BARRAS_SEP_AUTO = v.TAM_COD_BARRAS_SEP_AUTO.trimmed();
    p.LEITURA_PESO_ACUM = v.LEITURA_PESO_ACUM;
    p.BLOQ_BOTAO_LIMPAR_SEPAUT = v.BLOQ_BOTAO_LIMPAR_SEPAUT;
    p.BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT = v.BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT;
    p.BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT = v.BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT;
    p.CALCAUTVOLUME_CXAPALET = v.CALCAUTVOLUME_CXAPALET;
    p.HAB_ETIQUETAS_VOLUME = v.HAB_ETIQUETAS_VOLUME;
    p.SEP_AUT_VALIDA_QTD_SALVAR = v.SEP_AUT_VALIDA_QTD_SALVAR;
    p.TIPO_BALSEPARAUTOMT = v.TIPO_BALSEPARAUTOMT;
    p.TIPO_PESO_SEPAUT = v.TIPO_PESO_SEPAUT;
    p.HAB_ETIQUETAS_PESOITEM = v.HAB_ETIQUETAS_PESOITEM;
    // This one belongs to the user and not to the sales parameters: it is read from TUSUARIOS by
    // company and user code.
    p.BLOQ_PED_ITEM_N_CONF =
        db.scalar(u"SELECT BLOQ_PED_ITEM_N_CONF FROM TUSUARIOS WHERE COD_EMPRESA = ?"
                  " AND COD_USER = ?"_s,
                  {empresa, usuario})
            .toString()
            .trimmed();
    return p;
}

QString TfrmSepAutPedVda::Caption()
{
    return u":: Separação Automatizada de Pedidos ::"_s;
}

// The order matters: the parameters are read before anything that depends on them, and buildPanel
// creates the fields that mostraItemAtual fills before the dataset signals are connected to it.
TfrmSepAutPedVda::TfrmSepAutPedVda(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : Tfrm_pedido2(dm, lista, parent)
{
    setObjectName(u"TfrmSepAutPedVda"_s);
    setWindowTitle(Caption());
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    sep_ = ParametrosSepAut::le(dm_.Connection(), db::currentCompany(), usuario.userCode);
    // The pauses of a scale reading go through this function, so it can be replaced. This default
    // blocks the window's own thread for the whole pause.
    esperaBalanca = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    buildPanel();

    // The picking columns follow the base's at every opening of the items.
    itemAfterOpenBase_ = dm_.tbPed_item.AfterOpen;
    // The handler found is run first and the picking columns are set after it, so they win over
    // what the base sets. The lambda holds this window, which is why the destructor puts the
    // earlier handler back.
    dm_.tbPed_item.AfterOpen = [this](db::Dataset &d) {
        if (itemAfterOpenBase_)
            itemAfterOpenBase_(d);
        configuraColunasSeparacao();
    };
    // A dataset already open will not fire AfterOpen until it is opened again, so its columns are
    // set at once.
    if (dm_.tbPed_item.Active())
        configuraColunasSeparacao();
    connect(itemModel_, &QAbstractItemModel::modelReset, this, [this] {
        ordenaColunasSeparacao();
        mostraItemAtual();
    });
    connect(itemModel_, &db::DatasetModel::currentRowChanged, this, [this] { mostraItemAtual(); });
    connect(itemModel_, &QAbstractItemModel::dataChanged, this, [this] { mostraItemAtual(); });
    // The dataset is taken off the model and given back after the fields' visibility is set and
    // the handlers above are connected, so both are in place when the model takes it up again.
    itemModel_->setDataset(nullptr);
    itemModel_->setDataset(&dm_.tbPed_item);
    // A view does not own its delegate; DBGrid1, given as the parent in the last argument, frees
    // it. The two functions hold this window and are called while the grid paints.
    DBGrid1->setItemDelegate(new CoresSeparacaoDelegate(
        [this](int linha, int coluna, bool &negrito) {
            return CorCelulaItem(linha, coluna, &negrito);
        },
        // Cancelled items are drawn in red, as in the order entry.
        [this](int linha) {
            // The row is checked against the dataset as it is now, because a paint may be asked
            // for while the items are closed or hold fewer rows.
            db::Dataset &itens = dm_.tbPed_item;
            return itens.Active() && linha >= 0 && linha < itens.viewRowCount() &&
                   itens.valueAt(linha, itens.FieldByName(u"CANCELADO"_s)).toString().trimmed() ==
                       S;
        },
        DBGrid1));
    ordenaColunasSeparacao();

    // Only the picking's own fields are keyed here: the header stays as it came.
    for (QWidget *w : std::initializer_list<QWidget *>{dbcod_cli, dblcboxFil, dblcboxCpg, DBEdit7,
                                                       DBEdit11, dblckVendedor, dblckTipoMovto,
                                                       cbxOperacao, wwdblckEndereco})
        if (w)
            w->setEnabled(false);

    // The data module calls this to free or lock the column widths. It holds this window, so it is
    // emptied both when the window closes and when it is destroyed.
    dm_.SepAutPedVdaColumnResize = [this](bool habilita) {
        DBGrid1->horizontalHeader()->setSectionResizeMode(habilita ? QHeaderView::Interactive
                                                                   : QHeaderView::Fixed);
    };
    resize(1100, 680);
}

TfrmSepAutPedVda::~TfrmSepAutPedVda()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // The data module is only referred to here and can go on being used after this window, so
    // nothing in it may still point to this object.
    dm_.SepAutPedVdaColumnResize = nullptr;
    dm_.tbPed_item.AfterOpen = itemAfterOpenBase_;
}

// Chooses the background of a cell from the row's values, with no colour meaning the grid's normal
// one. The first rule that fits wins, so their order is part of the result. negritoSaida may be
// null when the caller does not need the bold flag.
std::optional<QColor> TfrmSepAutPedVda::CorCelulaItem(int linha, int coluna,
                                                      bool *negritoSaida) const
{
    bool negrito = false;
    // The rules sit in a lambda so that each can return at once while the bold flag still reaches
    // the caller at the single exit below.
    const auto resultado = [&]() -> std::optional<QColor> {
        db::Dataset &itens = dm_.tbPed_item;
        db::Field *campo = itemModel_->fieldAt(coluna);
        if (!campo || linha < 0 || linha >= itens.viewRowCount())
            return std::nullopt;
        const auto eh = [&](const QString &nome) {
            return campo->FieldName().compare(nome, Qt::CaseInsensitive) == 0;
        };
        // Set before the first colour rule returns, so the counted quantity is bold whether or not
        // its cell is coloured.
        negrito = eh(u"QTDCONF_FAT"_s);
        const auto valor = [&](const char *f) {
            return itens.valueAt(linha, itens.FieldByName(QString::fromLatin1(f)));
        };
        const QString classe = valor("COD_SET_SEP").toString().trimmed();
        const QColor azul = Azul(), vermelho = Vermelho(), verde = Verde(), amarelo = Amarelo();
        // With PROD_PARA_CONF set, an item of class "C" is blue in all its columns and stays so
        // even when its count already matches; the rules below are then not reached for it.
        if (sep_.PROD_PARA_CONF != 0 && classe == u"C"_s)
            return azul;
        if (!eh(u"Status"_s))
            return std::nullopt;
        // Both sides are rounded to three decimals before they are compared, since stored
        // fractions may differ further on: 1.2504 and 1.25 both become 1.250 and count as equal.
        const double qtd = ArredondaValor(valor("QTD").toDouble(), 3);
        const double contagem = ArredondaValor(valor("QTDCONF_FAT").toDouble(), 3);
        // A Status of "." is decided by the count alone: any count gives yellow, even one equal to
        // QTD, and zero gives blue or red by class.
        if (valor("Status").toString() == u"."_s) {
            if (contagem != 0)
                return amarelo;
            return classe == u"C"_s ? azul : vermelho;
        }
        if (qtd == contagem)
            return verde;
        // An item in KG shows as begun as soon as something was weighed: QTD 10 with a count of
        // 4.5 is yellow, while the same figures in another unit give the colour of an item still
        // to be counted.
        if (valor("UNID").toString().trimmed().toUpper() == u"KG"_s && contagem > 0)
            return amarelo;
        // A class "C" item gets here only when PROD_PARA_CONF is 0, as otherwise it was painted
        // above; in that case just its Status cell is blue.
        return classe == u"C"_s ? azul : vermelho;
    }();
    if (negritoSaida)
        *negritoSaida = negrito;
    return resultado;
}

void TfrmSepAutPedVda::buildPanel()
{
    pnlSepAut = new QGroupBox(u":: Separação Automatizada ::"_s, this);
    pnlSepAut->setObjectName(u"pnlSepAut"_s);
    auto *g = new QGridLayout(pnlSepAut);
    g->setContentsMargins(6, 4, 6, 4);
    const auto label = [&](const QString &t) { return new QLabel(t, pnlSepAut); };
    const auto edit = [&](const char *nome, int largura, bool leitura) {
        auto *e = new QLineEdit(pnlSepAut);
        e->setObjectName(QString::fromLatin1(nome));
        if (largura > 0)
            e->setFixedWidth(largura);
        e->setReadOnly(leitura);
        return e;
    };
    // The buttons do not take the focus, so a click on one leaves the cursor in the code or
    // quantity field and the keys handled by eventFilter go on working.
    const auto botao = [&](const char *nome, const QString &t, const QString &dica) {
        auto *b = new QPushButton(t, pnlSepAut);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(dica);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    // Room for a GS1 code and a quantity, and the row still fits a 1280-pixel screen.
    edtCodBarras = edit("edtCodBarras", 170, false);
    edtQuantidade = edit("edtQuantidade", 90, false);
    edtQuantidade->setMaxLength(9);
    edtQuantidade->setAlignment(Qt::AlignRight);
    // Whether this field is hidden is state, not just looks: ProcessaCodigoBarras takes a field
    // that is not hidden as a quantity typed for the next code.
    edtQuantidade->hide();
    dbeQtdConfFat = edit("dbeQtdConfFat", 90, true);
    dbeQtdConfFat->setAlignment(Qt::AlignRight);
    QFont negrito = dbeQtdConfFat->font();
    negrito.setBold(true);
    dbeQtdConfFat->setFont(negrito);
    edtQuantidade->setFont(negrito);
    btnF11 = botao("btnF11", u"F11"_s, u"<F11> - Entra Quantidade"_s);
    btnF12 = botao("btnF12", u"F12"_s, u"<F12> - Leitura da Balança"_s);
    btnLimpar = botao("btnLimpar", u"Limpar"_s, u"Limpar a quantidade conferida do item"_s);
    dbeFatorUnd = edit("dbeFatorUnd", 50, true);
    dbeFatorQtd = edit("dbeFatorQtd", 70, true);
    dbePeUnd = edit("dbePeUnd", 50, true);
    dbePeQtd = edit("dbePeQtd", 70, true);
    lblAguarde = new QLabel(u"Aguarde, capturando informações da balança..."_s, pnlSepAut);
    lblAguarde->setObjectName(u"lblAguarde"_s);
    lblAguarde->setStyleSheet(u"color: #b00000; font-weight: bold;"_s);
    lblAguarde->hide();
    spnVolume = new QSpinBox(pnlSepAut);
    spnVolume->setObjectName(u"spnVolume"_s);
    spnVolume->setRange(0, 999);
    spnVolume->setSingleStep(1);
    spnVolume->setFixedWidth(70);
    btnVolume = botao("btnVolume", u"&Volume"_s, u"<Ctrl + V> - Altera Volume"_s);
    btnVolume->setShortcut(QKeySequence(u"Ctrl+V"_s));
    // Stays off until DBEdit3Esc switches it on. While the button is disabled its Ctrl+V shortcut
    // does nothing either.
    btnVolume->setEnabled(false);

    g->addWidget(label(u"Código de Barras"_s), 0, 0);
    g->addWidget(label(u"Quantidade"_s), 0, 1);
    g->addWidget(label(u"------Fator-----|"_s), 0, 5, 1, 2);
    g->addWidget(label(u"---Encaix.----"_s), 0, 7, 1, 2);
    g->addWidget(label(u"Volume"_s), 0, 9);
    g->addWidget(edtCodBarras, 1, 0);
    // The typed quantity lies over the counted one.
    g->addWidget(dbeQtdConfFat, 1, 1);
    g->addWidget(edtQuantidade, 1, 1);
    g->addWidget(btnF11, 1, 2);
    g->addWidget(btnF12, 1, 3);
    g->addWidget(btnLimpar, 1, 4);
    g->addWidget(dbeFatorUnd, 1, 5);
    g->addWidget(dbeFatorQtd, 1, 6);
    g->addWidget(dbePeUnd, 1, 7);
    g->addWidget(dbePeQtd, 1, 8);
    g->addWidget(spnVolume, 1, 9);
    g->addWidget(btnVolume, 1, 10);
    g->addWidget(lblAguarde, 2, 0, 1, 11);
    g->setColumnStretch(11, 1);
    // Between the product area and the item grid, where the picker looks.
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, pnlSepAut);

    tmrBalanca = new QTimer(this);
    tmrBalanca->setObjectName(u"tmrBalanca"_s);
    // One shot for each F12: the timer is idle again once it fires, and btnF12Click uses its
    // active state to refuse a second request.
    tmrBalanca->setSingleShot(true);
    // The reading's first pause, which lets the notice show before the scale is asked.
    tmrBalanca->setInterval(1000);
    connect(tmrBalanca, &QTimer::timeout, this,
            [this] { ui::guarded([this] { tmrBalancaTimer(); }); });

    // Enter, Escape, F11 and F12 in these fields are handled in eventFilter, before the field or
    // the dialog sees them.
    for (QWidget *w : {static_cast<QWidget *>(edtCodBarras), static_cast<QWidget *>(edtQuantidade),
                       static_cast<QWidget *>(spnVolume)})
        w->installEventFilter(this);
    connect(btnF11, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnF11Click(); }); });
    connect(btnF12, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnF12Click(); }); });
    connect(btnLimpar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnLimparClick(); }); });
    connect(btnVolume, &QPushButton::clicked, this, [this] { btnVolumeClick(); });
    // Writes the spin box back to the order, but only in an open edit and only when the text
    // differs. Showing a stored "3" sets the spin box to 3, finds "3" in the field and so does not
    // mark the order as changed.
    connect(spnVolume, &QSpinBox::valueChanged, this, [this](int v) {
        db::Dataset &p = dm_.tbPedido;
        if (p.Active() &&
            (p.State() == db::DatasetState::Edit || p.State() == db::DatasetState::Insert) &&
            textoCampo(p, "VOLUME") != QString::number(v))
            p.FieldByName(u"VOLUME"_s).SetValue(QString::number(v));
    });
}

void TfrmSepAutPedVda::configuraColunasSeparacao()
{
    db::Dataset &itens = dm_.tbPed_item;
    struct Coluna {
        const char *campo;
        const char *titulo;
        int largura;
    };
    static const Coluna colunas[] = {{"QTDCONF_FAT", "Qtd. Conf. Fat.", 10},
                                     {"Status", "Status", 3},
                                     {"COD_SET_SEP", "Conferência", 6}};
    // FindField lets a column that the query does not bring be skipped. The three-decimal format
    // is given to numeric fields only, so a text Status keeps its own form.
    for (const Coluna &c : colunas)
        if (db::Field *f = itens.FindField(QString::fromLatin1(c.campo))) {
            f->SetVisible(true);
            f->SetDisplayLabel(QString::fromUtf8(c.titulo));
            f->SetDisplayWidth(c.largura);
            if (f->IsNumeric())
                f->SetDisplayFormat(u"#,##0.000"_s);
        }
}

// Puts the picking columns in the order listed and hides the price columns the parameters do not
// allow. It runs again after each model reset.
void TfrmSepAutPedVda::ordenaColunasSeparacao()
{
    static const char *const ordem[] = {
        "ITEM",    "COD_PROD_EXIBE", "DESCRICAO", "QTD",         "QTDCONF_FAT",
        "VR_UNIT", "VR_TOTAL",       "Status",    "COD_LSTPRC",  "UNID1",
        "UNID2",   "MARGEM_LUCRO",   "TIPO_OPER", "COD_SET_SEP", "COD_PROD"};
    QHeaderView *header = DBGrid1->horizontalHeader();
    // Columns fitted to their contents would measure every row at each move or hide: they are
    // fitted once, at the end.
    QList<QHeaderView::ResizeMode> modos;
    for (int c = 0; c < header->count(); ++c)
        modos << header->sectionResizeMode(c);
    header->setSectionResizeMode(QHeaderView::Interactive);
    int visual = 0;
    for (const char *campo : ordem) {
        const int logica = itemModel_->columnOf(QString::fromLatin1(campo));
        // A missing column is skipped without using up a place, so the ones after it close the
        // gap.
        if (logica < 0)
            continue;
        // Each column goes to the next visual place. Those already placed lie to its left, so a
        // move does not disturb them: with ITEM at 0, COD_PROD_EXIBE goes to 1 from wherever it
        // stood.
        header->moveSection(header->visualIndex(logica), visual++);
    }
    const bool precos = sep_.HABVISVLRVENDA_SEPAUT == S;
    for (const char *campo : {"VR_UNIT", "VR_TOTAL", "MARGEM_LUCRO", "COD_LSTPRC"}) {
        const int c = itemModel_->columnOf(QString::fromLatin1(campo));
        if (c < 0)
            continue;
        const bool margem = QByteArray(campo) == "MARGEM_LUCRO";
        const bool lista = QByteArray(campo) == "COD_LSTPRC";
        // COD_LSTPRC is hidden whatever the parameters say, VR_UNIT and VR_TOTAL follow the price
        // parameter, and the margin needs both that parameter and margemVisivel_.
        DBGrid1->setColumnHidden(c, lista || !precos || (margem && !margemVisivel_));
    }
    // The modes were saved by logical index, which moving a section does not change, so each
    // returns to its own column even in a new position.
    for (int c = 0; c < modos.size(); ++c)
        header->setSectionResizeMode(c, modos[c]);
}

// Shows the current row's count, factor and package fields. It reads the dataset and writes
// nothing, so it may be called at any time, also with the items closed or empty, when the fields
// are cleared.
void TfrmSepAutPedVda::mostraItemAtual()
{
    db::Dataset &itens = dm_.tbPed_item;
    const bool vazio = !itens.Active() || itens.IsEmpty();
    const auto mostra = [&](QLineEdit *e, const char *campo, const char *mascara) {
        if (vazio) {
            e->clear();
            return;
        }
        const db::Field &f = itens.FieldByName(QString::fromLatin1(campo));
        // Without a mask the field's text is shown as it is. With one, a null shows as blank,
        // except the count, where a null is shown through the mask as zero: an item not yet
        // counted reads as none counted.
        if (!mascara)
            e->setText(f.AsString().trimmed());
        else
            e->setText(f.IsNull() && QByteArray(campo) != "QTDCONF_FAT"
                           ? QString()
                           : formatFloat(QString::fromLatin1(mascara), f.AsFloat()));
    };
    mostra(dbeQtdConfFat, "QTDCONF_FAT", "#,##0.000");
    mostra(dbeFatorUnd, "FATOR_UND", nullptr);
    mostra(dbeFatorQtd, "FATOR_QTD", "#,##0");
    mostra(dbePeUnd, "PE_UND", nullptr);
    mostra(dbePeQtd, "PE_QTD", "#,##0");
}

// The base class shows its own controls first; what follows hides or fills them for the picking,
// so the order must not be turned round.
void TfrmSepAutPedVda::FormShow()
{
    Tfrm_pedido2::FormShow();
    db::Database &db = dm_.Connection();
    const bool precos = sep_.HABVISVLRVENDA_SEPAUT == S;
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit6, dbeVlrOriginal, Epreco})
        if (w)
            w->setVisible(precos);
    if (!precos)
        for (QLabel *l : {lbl1, lblMargemPedido, lbl2})
            l->setVisible(false);

    db::Dataset &pedido = dm_.tbPedido;
    // The procedure works on the server and chooses the items to be checked, so the open item
    // dataset does not know of it until it is closed and opened again below.
    if (sep_.PROD_PARA_CONF != 0 && pedido.Active() && !pedido.IsEmpty()) {
        try {
            PRC_ERP_SEPAUT_ITENSPARACONF(db, db::currentCompany(),
                                         pedido.FieldByName(u"COD_PED"_s).AsInteger(),
                                         sep_.PROD_PARA_CONF);
        } catch (const std::exception &e) {
            MensagemSistema(u"Erro ao realizar atualizar de itens para separação. Msg Orig.:"_s +
                                errorMessage(e),
                            u"E"_s);
        }
        // Tried apart from the procedure: when that fails its message is shown and the items are
        // still reloaded, and a failure here does not stop the window from showing.
        try {
            dm_.tbPed_item.Close();
            dm_.tbPed_item.Open();
        } catch (const std::exception &e) {
            MensagemSistema(errorMessage(e), u"E"_s);
        }
    }

    const bool despesa = sep_.HAB_DESP_PEDVENDA == S && sep_.TIPOFORMPED == u"5"_s;
    dbedtDespPD->setVisible(despesa);
    lblDespPD->setVisible(despesa);
    // A charge already above zero is kept; the fixed freight of the delivery address's state fills
    // it only when it is zero or less and the order is being edited. An address without a state
    // leaves the field alone.
    if (despesa && editing() && pedido.FieldByName(u"VR_DESPESA_PED"_s).AsFloat() <= 0) {
        const QString uf =
            db.scalar(u"SELECT UF FROM TCLIENTES_ENDERECOS WHERE COD_EMP = ? AND COD_CLI = ?"
                      " AND COD_ENDERECO = ?"_s,
                      {db::currentCompany(), pedido.FieldByName(u"COD_CLI"_s).Value(),
                       pedido.FieldByName(u"COD_ENDERECO"_s).Value()})
                .toString()
                .trimmed();
        if (!uf.isEmpty()) {
            // RetornaFreteFixo reports through this text: what it returns goes to the field either
            // way, and a message is shown when the text is not empty.
            QString falha;
            pedido.FieldByName(u"VR_DESPESA_PED"_s).SetValue(RetornaFreteFixo(db, uf, falha));
            if (!falha.isEmpty())
                MensagemSistema(falha, u"I"_s);
        }
    }
    // The variant's own controls the picking does not place stay out of sight until the
    // variant lays them out.
    for (QWidget *w : std::initializer_list<QWidget *>{dblcboxCpg, dbeIcms, dbedtDespPD, lblDespPD})
        if (!dispostoEm(layout(), w))
            w->hide();
    configuraBalanca();
    // The label layout is looked up once, on showing, and just the fact that it exists is kept, so
    // that the weighing need not query it again. Without an open order, or with another scale
    // type, the lookup is not made.
    if (sep_.HAB_ETIQUETAS_PESOITEM == S && sep_.TIPO_BALSEPARAUTOMT == u"1"_s && pedido.Active() &&
        !pedido.IsEmpty())
        layoutEtiquetaPeso_ =
            logistics::LayoutEtiquetaDoTipo(db, pedido.FieldByName(u"COD_DIV"_s).AsInteger(), 0)
                .has_value();
    ordenaColunasSeparacao();
    mostraItemAtual();
}

// FUNC_SEP takes the current user at every activation during an edit, so a later user's name
// replaces the earlier one.
void TfrmSepAutPedVda::FormActivate()
{
    Tfrm_pedido2::FormActivate();
    db::Dataset &pedido = dm_.tbPedido;
    if (editing()) {
        pedido.FieldByName(u"FUNC_SEP"_s).SetValue(db::currentNickname());
        // An empty volume becomes "0" before the spin box is set, so that field and spin box agree
        // and the spin box's signal finds nothing to write.
        if (textoCampo(pedido, "VOLUME").isEmpty())
            pedido.FieldByName(u"VOLUME"_s).SetValue(u"0"_s);
        spnVolume->setValue(textoCampo(pedido, "VOLUME").toInt());
        binder_->load();
    }
    focaCodigoBarras();
}

// A driver already present is left alone, whether from an earlier showing or from
// DefineBalancaCadastrada; the multiplier is then not read either. The scale is looked up by
// company, routine and the name of this computer, so two stations can have different ones.
void TfrmSepAutPedVda::configuraBalanca()
{
    if (balancaCadastrada_)
        return;
    const std::optional<barcode::BalancaCadastrada> b = barcode::PesquisaBalancaRotina(
        dm_.Connection(), db::currentCompany(), RotinaBalancaSeparacao(), NomeComputador());
    if (!b)
        return;
    multiplicadorBalanca_ = b->MULTIPLICADOR;
    balancaCadastrada_ = barcode::ConfiguraBalanca(*b);
}

// Takes ownership of the driver and frees the one held before. Called before the window is shown,
// it stops configuraBalanca from looking for the registered scale; the multiplier is not touched.
void TfrmSepAutPedVda::DefineBalancaCadastrada(std::unique_ptr<ScaleDriver> balanca)
{
    balancaCadastrada_ = std::move(balanca);
}

void TfrmSepAutPedVda::closeEvent(QCloseEvent *event)
{
    Tfrm_pedido2::closeEvent(event);
    // The base class may refuse to close; the timer, the driver and the pending audit rows are
    // then still needed and must stay.
    if (!event->isAccepted())
        return;
    // Stopped before the driver is released, so that no reading starts on a scale that is gone.
    tmrBalanca->stop();
    balancaCadastrada_.reset();
    pendentes_.clear();
    dm_.SepAutPedVdaColumnResize = nullptr;
}

// Enabling comes first, since a disabled field cannot take the focus. While the window itself is
// disabled for a weighing, or not yet visible, the field is enabled but the focus is left alone.
void TfrmSepAutPedVda::focaCodigoBarras()
{
    edtCodBarras->setEnabled(true);
    if (edtCodBarras->isVisible() && isEnabled())
        edtCodBarras->setFocus();
}

// Returning true swallows the key, false lets the field have it. Events that are not key presses,
// or come from other widgets, go on to the base class.
bool TfrmSepAutPedVda::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress ||
        (watched != edtCodBarras && watched != edtQuantidade && watched != spnVolume))
        return Tfrm_pedido2::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent *>(event)->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    if (watched == spnVolume) {
        // Only digits and backspace reach the volume; arrows still step it.
        const QString t = static_cast<QKeyEvent *>(event)->text();
        const bool navega = tecla == Qt::Key_Up || tecla == Qt::Key_Down || tecla == Qt::Key_Left ||
                            tecla == Qt::Key_Right || tecla == Qt::Key_Tab ||
                            tecla == Qt::Key_Backtab;
        // A "7" or an arrow passes; a minus sign, a letter, Enter and Escape are swallowed.
        return !(navega || tecla == Qt::Key_Backspace || (t.size() == 1 && t.at(0).isDigit()));
    }
    if (watched == edtCodBarras) {
        if (enter) {
            const QString codigo = edtCodBarras->text().trimmed();
            // Enter is swallowed even with an empty code, so it cannot reach the dialog and press
            // a default button.
            if (!codigo.isEmpty())
                ui::guarded([&] { ProcessaCodigoBarras(codigo); });
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            ui::guarded([this] { DBEdit3Esc(); });
            return true;
        }
        if (tecla == Qt::Key_F11) {
            EntraQuantidade();
            return true;
        }
        return false;
    }
    // From here on the key was pressed in edtQuantidade. During a weighing F11 is swallowed
    // without effect, because leaving the field would enable the code field with the weight still
    // unconfirmed.
    if (tecla == Qt::Key_F11) {
        if (!pesagemPendente_)
            SaiQuantidade();
        return true;
    }
    if (tecla == Qt::Key_F12) {
        if (pesagemPendente_)
            ui::guarded([this] { btnF12Click(); });
        return true;
    }
    // Enter confirms a weighing only. For a typed quantity it does nothing: F11 takes the cursor
    // back to the code, and the quantity is used when the code is read.
    if (enter) {
        if (pesagemPendente_ && !edtCodBarras->isEnabled())
            ui::guarded([this] { ConfirmaPesagem(); });
        return true;
    }
    return false;
}

// Opens the typed quantity in the place of the counted one. The code field is disabled last, after
// the focus has left it, and from then on its disabled state is what tells btnF11Click that a
// quantity is being typed.
void TfrmSepAutPedVda::EntraQuantidade()
{
    dbeQtdConfFat->hide();
    edtQuantidade->show();
    edtQuantidade->setEnabled(true);
    edtQuantidade->setText(u"0,000"_s);
    edtQuantidade->selectAll();
    edtQuantidade->setFocus();
    edtCodBarras->setEnabled(false);
}

// The field is disabled but stays visible, and that keeps the quantity for the next code. With
// F11, 2,5 and F11 again, the code read next is checked with 2.5 as the typed quantity.
void TfrmSepAutPedVda::SaiQuantidade()
{
    edtQuantidade->setText(formatFloat(u"#,###0.000"_s, TextoParaValor(edtQuantidade->text())));
    edtQuantidade->setEnabled(false);
    focaCodigoBarras();
}

void TfrmSepAutPedVda::btnF11Click()
{
    // While a weight is awaited the button just brings the cursor back to the quantity; switching
    // modes would leave the weighing halfway.
    if (pesagemPendente_) {
        edtQuantidade->setFocus();
        return;
    }
    if (edtCodBarras->isEnabled())
        EntraQuantidade();
    else
        SaiQuantidade();
}

// Copies the rows in view order, so index i of the list is record i + 1 of the dataset. The
// methods that take an index rely on this and call SetRecNo(indice + 1), so a list must not be
// used after the rows were sorted or reloaded. Closed items give an empty list.
QList<ItemSeparacao> TfrmSepAutPedVda::itensSeparacao() const
{
    QList<ItemSeparacao> lista;
    db::Dataset &itens = dm_.tbPed_item;
    if (!itens.Active())
        return lista;
    const auto campo = [&](const char *f) -> const db::Field & {
        return itens.FieldByName(QString::fromLatin1(f));
    };
    for (int r = 0; r < itens.viewRowCount(); ++r) {
        const auto v = [&](const char *f) { return itens.valueAt(r, campo(f)); };
        ItemSeparacao i;
        i.ITEM = v("ITEM").toInt();
        i.COD_PROD = v("COD_PROD").toInt();
        i.DESCRICAO = v("DESCRICAO").toString().trimmed();
        i.UNID = v("UNID").toString().trimmed();
        i.QTD = v("QTD").toDouble();
        i.QTD_SOLIC = v("QTD_SOLIC").toDouble();
        i.QTDCONF_FAT = v("QTDCONF_FAT").toDouble();
        i.QTD_VOLUMES_IT = v("QTD_VOLUMES_IT").toInt();
        i.VR_UNIT = v("VR_UNIT").toDouble();
        i.COD_SET_SEP = v("COD_SET_SEP").toString().trimmed();
        i.CANCELADO = v("CANCELADO").toString().trimmed();
        i.Status = v("Status").toString();
        lista.append(i);
    }
    return lista;
}

// Posts a count to the item at a zero-based index and leaves that item as the current one. The new
// count replaces the old one; any adding up was done by the caller.
void TfrmSepAutPedVda::gravaContagem(int indice, double contagem)
{
    db::Dataset &itens = dm_.tbPed_item;
    const SemGuardaComposicao semGuarda(itens);
    itens.SetRecNo(indice + 1);
    itens.DisableControls();
    try {
        itens.Edit();
        itens.FieldByName(u"QTDCONF_FAT"_s).SetValue(ArredondaValor(contagem, 3));
        itens.Post();
    } catch (...) {
        // A failure may come before the edit opened or after it closed, so it is cancelled only if
        // still open. Controls are enabled again before the exception goes on, or the grid would
        // stay frozen.
        if (itens.State() == db::DatasetState::Edit)
            itens.Cancel();
        itens.EnableControls();
        throw;
    }
    itens.EnableControls();
    mostraItemAtual();
    // The count also decides the colour of the Status cell, so the whole visible grid is painted
    // again and not just the cell that changed.
    DBGrid1->viewport()->update();
}

// Takes one code from validation to the posted count. ConfereItemPorCodigoBarras makes the
// decision on a snapshot of the items and this method carries it out: clear the code, start a
// weighing, post a count or show a message.
void TfrmSepAutPedVda::ProcessaCodigoBarras(const QString &codigo)
{
    if (!ValidaTamanhoCodigoBarras(codigo, sep_.OBRIGA_CODBARRAS_PROD_SPAUT,
                                   sep_.TAM_COD_BARRAS_SEP_AUTO)) {
        MensagemSistema(u"Código informado não configura um código de barras válido!"_s, u"I"_s);
        edtCodBarras->clear();
        focaCodigoBarras();
        return;
    }
    const TRyProductDetails produto =
        ConsultaCodigoBarrasSeparacao(dm_.Connection(), db::currentCompany(), codigo);
    std::optional<double> digitada;
    // Asks whether the field was explicitly hidden, not whether it is on screen at the moment;
    // SaiQuantidade disables it without hiding it, so a finished quantity still counts as open.
    const bool quantidadeAberta = !edtQuantidade->isHidden();
    if (quantidadeAberta)
        digitada = TextoParaValor(edtQuantidade->text());
    const ConferenciaCodigoBarras r =
        ConfereItemPorCodigoBarras(itensSeparacao(), produto, sep_.PROD_PARA_CONF, digitada);
    if (r.limpaCodigo)
        edtCodBarras->clear();
    // The item to be weighed becomes the current record, which is where ConfirmaPesagem will post
    // the weight. The code field stays disabled until then, so no other code can come in between.
    if (r.pesagemPendente) {
        pesagemPendente_ = true;
        ultimaLinhaPintada_ = r.indice;
        edtCodBarras->setEnabled(false);
        dm_.tbPed_item.SetRecNo(r.indice + 1);
        dbeQtdConfFat->hide();
        edtQuantidade->clear();
        edtQuantidade->show();
        edtQuantidade->setEnabled(true);
        edtQuantidade->setFocus();
    } else if (r.indice >= 0 && !r.limpaCodigo && r.mensagem.trimmed().isEmpty() &&
               quantidadeAberta) {
        // The typed quantity is closed once the check accepted an item without a message. After a
        // message or a cleared code it stays open, and the next code is checked with the same
        // quantity.
        edtQuantidade->hide();
        edtQuantidade->clear();
        dbeQtdConfFat->show();
    }
    // Posted before the message is shown, so the grid behind the message already has the new
    // count.
    if (r.quantidadeLancada)
        gravaContagem(r.indice, r.novaQuantidade);
    if (!r.mensagem.trimmed().isEmpty())
        MensagemSistema(r.mensagem, u"I"_s);
    if (r.quantidadeLancada) {
        edtCodBarras->clear();
        focaCodigoBarras();
    }
}

// Works only while a weighing is open and no reading is under way. The window is disabled for the
// time of the reading, and the timer's second lets the event loop paint the notice before the
// scale blocks it.
void TfrmSepAutPedVda::btnF12Click()
{
    if (!pesagemPendente_ || edtCodBarras->isEnabled() || tmrBalanca->isActive())
        return;
    setEnabled(false);
    lblAguarde->show();
    edtQuantidade->clear();
    tmrBalanca->start();
}

void TfrmSepAutPedVda::tmrBalancaTimer()
{
    QString peso = u"0.000"_s;
    try {
        BalancaSeparacao b;
        // A plain pointer, null when no scale is registered for this station; the window keeps the
        // ownership and the driver must outlive the call.
        b.cadastrada = balancaCadastrada_.get();
        b.TIPO_BALSEPARAUTOMT = sep_.TIPO_BALSEPARAUTOMT;
        b.TIPO_PESO_SEPAUT = sep_.TIPO_PESO_SEPAUT;
        b.arquivoP05 = homeFolder() + u"/P05.INI"_s;
        b.pastaPrograma = homeFolder();
        // The timer was the first pause.
        auto primeira = std::make_shared<bool>(true);
        // The flag is shared because a std::function may be copied: with a plain captured value
        // each copy would skip a first pause of its own. The first call returns at once, the later
        // ones really wait.
        b.espera = [this, primeira](int ms) {
            if (*primeira) {
                *primeira = false;
                return;
            }
            if (esperaBalanca)
                esperaBalanca(ms);
        };
        peso = LePesoBalancaSeparacao(b);
        edtQuantidade->setText(QuantidadeDoPeso(peso, multiplicadorBalanca_));
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao obter peso da balança!\rMsg.Original: "_s + errorMessage(e),
                        u"E"_s);
    }
    // Reached after a success and after a failure, so the window does not stay disabled. It also
    // has to come before setFocus below, which has no effect inside a disabled window.
    setEnabled(true);
    // btnF12Click emptied the quantity, so a failed reading leaves it blank and prints no label;
    // neither does a weight of zero. The label comes out on reading, before the weight is
    // confirmed with Enter.
    if (sep_.HAB_ETIQUETAS_PESOITEM == S && layoutEtiquetaPeso_ &&
        !edtQuantidade->text().trimmed().isEmpty() && TextoParaValor(edtQuantidade->text()) != 0)
        imprimeEtiquetaPeso(edtQuantidade->text().trimmed());
    lblAguarde->hide();
    edtQuantidade->setFocus();
}

// Prints the label for the current item, the one the barcode check selected. A failure is shown
// and goes no further, so the weight just read can still be confirmed. The PDF of order 1052, item
// 3, is named etiqueta-peso-1052-3.pdf.
void TfrmSepAutPedVda::imprimeEtiquetaPeso(const QString &peso)
{
    try {
        db::Dataset &pedido = dm_.tbPedido;
        const int codPed = pedido.FieldByName(u"COD_PED"_s).AsInteger();
        const int item = dm_.tbPed_item.FieldByName(u"ITEM"_s).AsInteger();
        // A user without a label printer gets the label as a PDF file.
        const QString pasta =
            pastaEtiquetas.isEmpty()
                ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                : pastaEtiquetas;
        logistics::ImprimeEtiquetaPesoItem(
            dm_.Connection(), pedido.FieldByName(u"COD_DIV"_s).AsInteger(), codPed, 0, u"I"_s,
            ArredondaValor(TextoParaValor(peso), 3), item,
            DestinosEtiquetaPadrao(pasta, u"etiqueta-peso-%1-%2.pdf"_s.arg(codPed).arg(item)));
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao imprimir etiqueta!\rMsg.Original : "_s + errorMessage(e), u"E"_s);
    }
}

void TfrmSepAutPedVda::ConfirmaPesagem()
{
    if (!pesagemPendente_)
        return;
    // Read before the field is cleared further down; the item and its count come from the current
    // record.
    const double peso = TextoParaValor(edtQuantidade->text());
    edtQuantidade->hide();
    dbeQtdConfFat->show();
    db::Dataset &itens = dm_.tbPed_item;
    const int indice = itens.RecNo() - 1;
    const double contagem = itens.FieldByName(u"QTDCONF_FAT"_s).AsFloat();
    edtQuantidade->clear();
    // LEITURA_PESO_ACUM goes along with the count so far and the new weight, and the result is
    // posted as the item's whole count.
    gravaContagem(indice, ContagemAposPesagem(contagem, peso, sep_.LEITURA_PESO_ACUM));
    pesagemPendente_ = false;
    edtCodBarras->clear();
    focaCodigoBarras();
    if (ultimaLinhaPintada_ >= 0)
        DBGrid1->viewport()->update();
}

// Turns an empty answer of the password window into no value, so the rules that ask for a release
// can tell a dialog left without a password from one that was typed. The function holds this
// window as the dialog's parent and must not outlive it.
PedeSenhaLiberacao TfrmSepAutPedVda::pedeSenha()
{
    return [this](const QString &titulo, const QString &motivo) -> std::optional<QString> {
        const QString senha = PedeSenhaDesbloqueioGeral(titulo, motivo, this);
        if (senha.isEmpty())
            return std::nullopt;
        return senha;
    };
}

// Puts the current item's count back to zero, during an edit only. LimpaItemSeparacao decides,
// with a password if it asks for one; when it refuses, count and position stay as they are.
void TfrmSepAutPedVda::btnLimparClick()
{
    db::Dataset &itens = dm_.tbPed_item;
    if (!itens.Active() || itens.IsEmpty() || !editing())
        return;
    const int indice = itens.RecNo() - 1;
    QList<ItemSeparacao> lista = itensSeparacao();
    if (indice < 0 || indice >= lista.size())
        return;
    // pendentes_ is handed over to collect the audit of the clearing, which waits there in memory
    // until the order is saved; closing the window without saving drops it.
    if (!LimpaItemSeparacao(dm_.Connection(), lista[indice], sep_.BLOQ_BOTAO_LIMPAR_SEPAUT,
                            pedeSenha(), pendentes_))
        return;
    gravaContagem(indice, 0);
    itens.First();
    focaCodigoBarras();
}

void TfrmSepAutPedVda::btnVolumeClick()
{
    spnVolume->setFocus();
    spnVolume->selectAll();
}

void TfrmSepAutPedVda::DBEdit3Esc()
{
    Tfrm_pedido2::DBEdit3Esc();
    btnVolume->setEnabled(true);
}

// The focus goes to the ICMS field when it can be used and to BitBtn1 otherwise, whatever
// destination was passed in. It is set after the base class so that it has the last word.
bool TfrmSepAutPedVda::DBEdit6Exit(QWidget *destino)
{
    const bool r = Tfrm_pedido2::DBEdit6Exit(destino);
    if (dbeIcms->isVisible() && dbeIcms->isEnabled())
        dbeIcms->setFocus();
    else
        BitBtn1->setFocus();
    return r;
}

// A click on the grid drops whatever was typed in the code and quantity fields, shows the counted
// quantity of the row again and returns to reading codes.
void TfrmSepAutPedVda::DBGrid1CellClick()
{
    Tfrm_pedido2::DBGrid1CellClick();
    edtCodBarras->clear();
    edtQuantidade->clear();
    edtQuantidade->hide();
    dbeQtdConfFat->show();
    focaCodigoBarras();
}

// Takes the order's quantity as counted: with QTD 12 the count becomes 12. It moves the current
// record and leaves controls alone; validaQuantidades, which runs it, handles both.
void TfrmSepAutPedVda::confirmaQuantidadePedido(int indice)
{
    db::Dataset &itens = dm_.tbPed_item;
    const SemGuardaComposicao semGuarda(itens);
    itens.SetRecNo(indice + 1);
    itens.Edit();
    itens.FieldByName(u"QTDCONF_FAT"_s).SetValue(itens.FieldByName(u"QTD"_s).AsFloat());
    itens.Post();
}

// The opposite of confirmaQuantidadePedido: the count becomes the order's quantity, and the
// factors, package figures and total that depend on it are worked out again.
void TfrmSepAutPedVda::aplicaContagem(int indice)
{
    db::Dataset &itens = dm_.tbPed_item;
    const SemGuardaComposicao semGuarda(itens);
    itens.SetRecNo(indice + 1);
    double FATOR = 0, PE_QTD = 0;
    QString FATORUN, PE_UNID;
    QSqlQuery q =
        dm_.Connection().exec(u"SELECT FATOR, FATORUN, PE_QTD, PE_UNID FROM CE_PRODUTOS"
                              " WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                              {db::currentCompany(), itens.FieldByName(u"COD_PROD"_s).AsInteger()});
    // A product that is not found leaves zero factors and empty units for AtualizaFatoresItem, and
    // the item is still updated.
    if (q.next()) {
        FATOR = q.value(0).toDouble();
        FATORUN = q.value(1).toString().trimmed();
        PE_QTD = q.value(2).toDouble();
        PE_UNID = q.value(3).toString().trimmed();
    }
    // One rounded figure serves quantity, factors and total, so they agree: a count of 2.3456 at a
    // price of 10.50 gives QTD 2.346 and 24.633, stored as 24.63.
    const double qtd = ArredondaValor(itens.FieldByName(u"QTDCONF_FAT"_s).AsFloat(), 3);
    const FatoresItem f = AtualizaFatoresItem(qtd, FATOR, FATORUN, PE_QTD, PE_UNID);
    itens.Edit();
    itens.FieldByName(u"QTD"_s).SetValue(qtd);
    itens.FieldByName(u"FATOR_QTD"_s).SetValue(f.FATOR_QTD);
    itens.FieldByName(u"FATOR_UND"_s).SetValue(f.FATOR_UND);
    itens.FieldByName(u"PE_QTD"_s).SetValue(f.PE_QTD);
    itens.FieldByName(u"PE_UND"_s).SetValue(f.PE_UND);
    itens.FieldByName(u"VR_TOTAL"_s)
        .SetValue(ArredondaValor(qtd * itens.FieldByName(u"VR_UNIT"_s).AsFloat(), 2));
    itens.Post();
}

// Runs the quantity rules over a snapshot of the items and returns whether saving or finishing may
// go on. The rules ask for passwords and change items through the functions in passos, which take
// positions in that same list.
bool TfrmSepAutPedVda::validaQuantidades(AcaoSeparacao acao)
{
    QList<ItemSeparacao> lista = itensSeparacao();
    ParametrosConferencia p;
    p.BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT = sep_.BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT;
    p.BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT = sep_.BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT;
    p.BLOQ_PED_ITEM_N_CONF = sep_.BLOQ_PED_ITEM_N_CONF;
    PassosConferencia passos;
    passos.pedeSenha = pedeSenha();
    passos.confirmaQuantidadePedido = [this](int i) { confirmaQuantidadePedido(i); };
    passos.aplicaContagem = [this](int i) { aplicaContagem(i); };
    db::Dataset &itens = dm_.tbPed_item;
    // The steps move the current record, so the picker's position is kept here. It is restored
    // while controls are still disabled, so the grid does not jump.
    const int posicao = itens.RecNo();
    itens.DisableControls();
    bool ok = false;
    try {
        ok = ValidaQuantidadesConferidas(dm_.Connection(), db::currentCompany(), lista, p, acao,
                                         passos);
    } catch (...) {
        itens.EnableControls();
        throw;
    }
    // A position of zero or less is no record to return to.
    if (posicao > 0)
        itens.SetRecNo(posicao);
    itens.EnableControls();
    // aplicaContagem may have changed quantities and item totals, so the order's total is
    // refreshed even when the answer is no.
    atualizaTotal();
    mostraItemAtual();
    return ok;
}

// Called from inside the save, through the function set in preparaGravacao. It does not show a
// failure: a message box here would hold the save's transaction open until someone answered it.
void TfrmSepAutPedVda::entregaAuditoria(int pedido)
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    OrigemAuditoriaSeparacao origem;
    origem.COD_USER = usuario.userCode;
    origem.USUARIO = usuario.name;
    origem.ESTACAO = NomeComputador();
    pedidoAuditoria_ = pedido;
    QString falha;
    // The rows handed over are remembered with the order's number, because whether they last is
    // known only after the save ends.
    entregues_ += GravaAuditoriaItensSeparacao(dm_.Connection(), db::currentCompany(), pedido,
                                               pendentes_, origem, falha);
    if (!falha.isEmpty())
        falhaAuditoria_ = falha;
}

void TfrmSepAutPedVda::devolveAuditoriaNaoGravada()
{
    // The audit's failure waits for the save's transaction to close.
    if (!falhaAuditoria_.isEmpty())
        MensagemSistema(std::exchange(falhaAuditoria_, QString()), u"E"_s);
    if (entregues_.isEmpty())
        return;
    // The rows written inside a save that then rolled back wait for the next save.
    const AuditoriaItemSeparacao &a = entregues_.first();
    // One row stands for them all, since they were written in the same save and are kept or undone
    // together. It is looked for by item, action and date in the order's audit.
    const bool gravada =
        dm_.Connection()
            .scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM_AUDITORIA WHERE COD_EMP = ? AND COD_PED = ?"
                    " AND ITEM = ? AND ACAO = ? AND DATA = ?"_s,
                    {db::currentCompany(), pedidoAuditoria_, a.ITEM, a.ACAO, a.DATA})
            .toInt() > 0;
    // The returned rows go in front of those added since, which keeps the order of events: A and B
    // handed over and C pending become A, B, C.
    if (!gravada)
        pendentes_ = entregues_ + pendentes_;
    entregues_.clear();
}

// The completeness mark goes to the order first, since the base class saves it. A difference alone
// does not stop a plain save; the quantities are checked only when the parameter asks for it.
void TfrmSepAutPedVda::bbSalvarClick()
{
    const DivergenciaSeparacao d =
        VerificaDivergenciaQuantidades(itensSeparacao(), AcaoSeparacao::Salvar);
    dm_.tbPedido.FieldByName(u"SP_PED_CPLT"_s).SetValue(d.SP_PED_CPLT);
    if (sep_.SEP_AUT_VALIDA_QTD_SALVAR == S && !validaQuantidades(AcaoSeparacao::Salvar))
        return;
    // Both are filled by entregaAuditoria during the base's save, so what an earlier attempt left
    // must be gone before it and the check must come after it.
    entregues_.clear();
    falhaAuditoria_.clear();
    Tfrm_pedido2::bbSalvarClick();
    devolveAuditoriaNaoGravada();
}

// Stricter than saving: a difference that does not allow going on stops it, and the quantities are
// checked whatever the parameter for saving says. Volumes are settled before that, so a missing
// volume stops the process before items are changed.
void TfrmSepAutPedVda::bbFinalizaClick()
{
    const DivergenciaSeparacao d =
        VerificaDivergenciaQuantidades(itensSeparacao(), AcaoSeparacao::Finalizar);
    db::Dataset &pedido = dm_.tbPedido;
    pedido.FieldByName(u"SP_PED_CPLT"_s).SetValue(d.SP_PED_CPLT);
    if (!d.continua)
        return;
    if (sep_.CALCAUTVOLUME_CXAPALET == S) {
        if (const std::optional<QString> v =
                VolumeCaixasPaletes(pedido.FieldByName(u"CXAPAL"_s).AsString())) {
            // The field is written before the spin box, so the spin box's signal finds the same
            // number there and does not write it a second time.
            pedido.FieldByName(u"VOLUME"_s).SetValue(*v);
            spnVolume->setValue(v->toInt());
        }
    }
    // A volume that is empty or not a number converts to 0 and is stopped here as well.
    if (sep_.HAB_ETIQUETAS_VOLUME == S && textoCampo(pedido, "VOLUME").toInt() == 0) {
        MensagemSistema(u"Informe a Quantidade de Volumes"_s, u"E"_s);
        spnVolume->setFocus();
        return;
    }
    if (!validaQuantidades(AcaoSeparacao::Finalizar))
        return;
    entregues_.clear();
    falhaAuditoria_.clear();
    Tfrm_pedido2::bbFinalizaClick();
    devolveAuditoriaNaoGravada();
}

// The base fills the context first and the audit step is added to it afterwards. The function
// holds this window, so the context must not be used once the window is gone.
void TfrmSepAutPedVda::preparaGravacao(ContextoGravacaoPedido &gravacao)
{
    Tfrm_pedido2::preparaGravacao(gravacao);
    gravacao.gravaAuditoriaSeparacao = [this](int pedido) { entregaAuditoria(pedido); };
}

} // namespace tarvo::sales
