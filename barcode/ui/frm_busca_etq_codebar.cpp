/*
 * Collects optional filters for bar-code labels, runs one database search with them and lets the
 * operator take one label's code by pressing Enter on a row. Each range has a tick box that
 * enables its two fields and decides whether they are checked and sent. A search goes from the
 * filter checks to the argument record, then to rows_, which is sorted in place and copied to the
 * grid. Grid row n must stay the same label as row n of rows_, because the chosen code is read
 * from rows_ by the grid's current row.
 */
#include "barcode/ui/frm_busca_etq_codebar.h"

#include "barcode/expedicao/conferencia_pedido.h"
#include "barcode/ui/grade_codebar.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

using T = ColunaGrade::Tipo;

// The order here is the grid's column order, and the sort state stores positions in this list.
// Moving an entry therefore also changes what the default sort index in actLocalizarExecute points
// to.
const QList<ColunaGrade> &colunas()
{
    static const QList<ColunaGrade> c{
        {u"COD_DIV"_s, u"Filial"_s, T::Inteiro},           {u"COD_LOTE"_s, u"Cód. Lote"_s, T::Texto},
        {u"COD_PROD"_s, u"Produto"_s, T::Inteiro},         {u"ITEM"_s, u"Item"_s, T::Inteiro},
        {u"SEQ"_s, u"Seq."_s, T::Inteiro},                 {u"UNID"_s, u"Unid."_s, T::Texto},
        {u"PESO"_s, u"Peso"_s, T::Quantidade},             {u"QTD"_s, u"Quantidade"_s, T::Quantidade},
        {u"COD_ETIQUETA"_s, u"Código Etiqueta"_s, T::Texto}, {u"LOTE_FORN"_s, u"Lote Fornecedor"_s, T::Texto},
        {u"IMPRESSA"_s, u"Impressa"_s, T::Texto},          {u"DT_FABRIC"_s, u"Data Fabricação"_s, T::Data},
        {u"DT_VALIDADE"_s, u"Data Validade"_s, T::Data},   {u"USUARIO_CAD"_s, u"Usuário Cadastro"_s, T::Texto},
        {u"DT_HR_CAD"_s, u"Data Cadastro"_s, T::DataHora}};
    return c;
}

// The field starts at "0" and takes digits alone, up to the given count. It can still be emptied,
// since the pattern accepts zero digits, so ValidaFiltros has to deal with blank text as well.
QLineEdit *numero(QWidget *parent, int digitos)
{
    auto *e = new QLineEdit(u"0"_s, parent);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,%1}"_s.arg(digitos)), e));
    e->setMaximumWidth(100);
    return e;
}

} // namespace

QString TfrmBuscaEtqCodeBar::Caption()
{
    return u":: Pesquisa Etiquetas ZodeZev ::"_s;
}

// Builds the whole window and leaves the grid empty; nothing is searched until actLocalizarExecute
// runs, from the button or from a caller. The dialog keeps a reference to db, which must outlive
// it.
TfrmBuscaEtqCodeBar::TfrmBuscaEtqCodeBar(db::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(u"TfrmBuscaEtqCodeBar"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    auto *filtros = new QGroupBox(u"Filtros"_s, this);
    auto *g = new QGridLayout(filtros);
    g->addWidget(new QLabel(u"Filial"_s, filtros), 0, 0);
    cbFiliais = new TRyCheckCombo(filtros);
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    PreencheCheckComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), u.userCode), true, true, cbFiliais);
    if (cbFiliais->itemCount() > 0)
        cbFiliais->setChecked(0, true);
    g->addWidget(cbFiliais, 0, 1, 1, 3);
    // Lays out one range in grid columns 0 to 3. The tick box pointer is taken by reference
    // because the box is created here and has to land in the class member. Both ends start
    // disabled to match the unticked box; after that the toggled signal keeps them in step.
    const auto faixa = [&](const QString &titulo, int linha, QCheckBox *&chk, QWidget *de, QWidget *ate) {
        chk = new QCheckBox(titulo, filtros);
        g->addWidget(chk, linha, 0);
        g->addWidget(de, linha, 1);
        g->addWidget(new QLabel(u"a"_s, filtros), linha, 2);
        g->addWidget(ate, linha, 3);
        de->setEnabled(false);
        ate->setEnabled(false);
        connect(chk, &QCheckBox::toggled, de, &QWidget::setEnabled);
        connect(chk, &QCheckBox::toggled, ate, &QWidget::setEnabled);
    };
    edtLoteIni = numero(filtros, 16);
    edtLoteFim = numero(filtros, 16);
    faixa(u"Código Lote"_s, 1, chkLote, edtLoteIni, edtLoteFim);
    edtProdIni = numero(filtros, 9);
    edtProdFim = numero(filtros, 9);
    faixa(u"Código Produto"_s, 2, chkProduto, edtProdIni, edtProdFim);
    const auto qtd = [&] {
        auto *s = new QDoubleSpinBox(filtros);
        // The decimals come before the maximum because the spin box rounds its maximum to the
        // current decimals. With the default of two, 999999999999.999 would be rounded up to
        // 1000000000000.00.
        s->setDecimals(3);
        s->setMaximum(999999999999.999);
        s->setButtonSymbols(QAbstractSpinBox::NoButtons);
        return s;
    };
    edtQtdIni = qtd();
    edtQtdFim = qtd();
    faixa(u"Quantidade"_s, 3, chkQtd, edtQtdIni, edtQtdFim);
    // The day comes from the database rather than the workstation's clock, and it is asked for
    // once so that all six date fields start equal.
    const QDate hoje = db::DataServidor(db_).date();
    const auto data = [&] {
        auto *d = new QDateEdit(hoje, filtros);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
        return d;
    };
    dtCadIni = data();
    dtCadFim = data();
    dtFabIni = data();
    dtFabFim = data();
    dtValIni = data();
    dtValFim = data();
    // The same pattern as faixa, placed in columns 4 to 6 beside the other ranges, on the same
    // rows 1 to 3.
    const auto faixaData = [&](const QString &titulo, int linha, QCheckBox *&chk, QDateEdit *de, QDateEdit *ate) {
        chk = new QCheckBox(titulo, filtros);
        g->addWidget(chk, linha, 4);
        g->addWidget(de, linha, 5);
        g->addWidget(ate, linha, 6);
        de->setEnabled(false);
        ate->setEnabled(false);
        connect(chk, &QCheckBox::toggled, de, &QWidget::setEnabled);
        connect(chk, &QCheckBox::toggled, ate, &QWidget::setEnabled);
    };
    faixaData(u"Data Cadastro"_s, 1, chkCadastro, dtCadIni, dtCadFim);
    faixaData(u"Data Fabricação"_s, 2, chkFabricacao, dtFabIni, dtFabFim);
    faixaData(u"Data Validade"_s, 3, chkValidade, dtValIni, dtValFim);
    // The start of a range is copied to its end, so a single value needs typing once; the end can
    // then be changed by itself. textEdited fires for typing but not for setText, so code that
    // fills a lot or product start must fill the end too. The quantity and date signals also fire
    // on changes made by code.
    connect(edtLoteIni, &QLineEdit::textEdited, edtLoteFim, &QLineEdit::setText);
    connect(edtProdIni, &QLineEdit::textEdited, edtProdFim, &QLineEdit::setText);
    connect(edtQtdIni, &QDoubleSpinBox::valueChanged, edtQtdFim, &QDoubleSpinBox::setValue);
    for (auto [de, ate] : {std::pair{dtCadIni, dtCadFim}, std::pair{dtFabIni, dtFabFim}, std::pair{dtValIni, dtValFim}})
        connect(de, &QDateEdit::dateChanged, ate, &QDateEdit::setDate);
    layout->addWidget(filtros);
    auto *botoes = new QHBoxLayout;
    btnLocalizar = new QPushButton(u"Localizar"_s, this);
    btnLocalizar->setObjectName(u"btnLocalizar"_s);
    auto *fechar = new QPushButton(u"Fechar"_s, this);
    botoes->addStretch(1);
    botoes->addWidget(btnLocalizar);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    grdEtiquetas = NovaGradeCodeBar(this, u"grdEtiquetas"_s, colunas());
    grdEtiquetas->setMinimumHeight(260);
    grdEtiquetas->installEventFilter(this);
    layout->addWidget(grdEtiquetas, 1);
    connect(btnLocalizar, &QPushButton::clicked, this, [this] { actLocalizarExecute(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdEtiquetas->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { OrdenaPorColuna(c); });
    // In a dialog, Enter presses an auto-default button. Turning that off on every button leaves
    // Enter free for picking a row in the grid. The loop has to come after the last button is
    // created, or that one would be missed.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    resize(1100, 560);
}

// Both ends are set explicitly because setText does not trigger the copy from start to end.
// Ticking the box also enables the two fields. The search itself is left to the caller.
void TfrmBuscaEtqCodeBar::ProdutoInicial(int produto)
{
    chkProduto->setChecked(true);
    edtProdIni->setText(QString::number(produto));
    edtProdFim->setText(QString::number(produto));
}

// Checks the ticked ranges alone and stops at the first refusal, so the operator sees one message
// and lands on the field to correct. Unticked ranges may hold anything, as they are not sent.
bool TfrmBuscaEtqCodeBar::ValidaFiltros()
{
    const auto recusa = [](const QString &m, QWidget *campo) {
        MensagemSistema(m, u"I"_s);
        campo->setFocus();
        return false;
    };
    if (chkLote->isChecked()) {
        // The length is tested on the text, so leading zeros count: "000000123" passes and "123"
        // does not. The field's initial "0" is refused as well once the box is ticked.
        if (edtLoteIni->text().size() != 9)
            return recusa(u"Código do Lote Inicial inválido!\rObs.: Sempre 9 Caracteres"_s, edtLoteIni);
        if (edtLoteFim->text().size() != 9)
            return recusa(u"Código do Lote Final inválido!\rObs.: Sempre 9 Caracteres"_s, edtLoteFim);
        if (edtLoteFim->text().toLongLong() < edtLoteIni->text().toLongLong())
            return recusa(u"Lote Inicial menor que o Final!"_s, edtLoteIni);
    }
    if (chkProduto->isChecked()) {
        // Blank text converts to 0 and is refused here. The nine digits the field allows reach
        // 999999999 at most, which fits in an int.
        if (edtProdIni->text().toInt() <= 0)
            return recusa(u"Informe o Código do Produto Inicial."_s, edtProdIni);
        if (edtProdFim->text().toInt() <= 0)
            return recusa(u"Informe o Código do Produto Final."_s, edtProdFim);
        if (edtProdFim->text().toInt() < edtProdIni->text().toInt())
            return recusa(u"Código Produto Inicial menor que o Final!"_s, edtProdIni);
    }
    if (chkQtd->isChecked()) {
        if (edtQtdIni->value() <= 0)
            return recusa(u"Informe a Quantidade Inicial!"_s, edtQtdIni);
        if (edtQtdFim->value() <= 0)
            return recusa(u"Informe a Quantidade Final!"_s, edtQtdFim);
        if (edtQtdIni->value() > edtQtdFim->value())
            return recusa(u"Quantidade Inicial menor que a Final!"_s, edtQtdIni);
    }
    const struct {
        QCheckBox *chk;
        QDateEdit *de, *ate;
        const char16_t *texto;
    } datas[] = {{chkCadastro, dtCadIni, dtCadFim, u"Data Cadastro Inicial menor que a Final!"},
                 {chkFabricacao, dtFabIni, dtFabFim, u"Data Fabricação Inicial menor que a Final!"},
                 {chkValidade, dtValIni, dtValFim, u"Data Validade Inicial menor que a Final!"}};
    // Equal dates pass, so a range may cover a single day.
    for (const auto &d : datas)
        if (d.chk->isChecked() && d.ate->date() < d.de->date())
            return recusa(QString::fromUtf16(d.texto), d.de);
    return true;
}

// Fills only the arguments whose box is ticked; the others keep the defaults of the argument
// record. With no branch ticked at all, PCOD_DIV stays empty, just as it does when the first item
// is ticked.
void TfrmBuscaEtqCodeBar::actLocalizarExecute()
{
    if (!ValidaFiltros())
        return;
    PRC_ERP_CONS_ETQ_CODEBAR_Args a;
    a.PCOD_EMP = db::currentCompany();
    // The first item is "all": only the others narrow the branches.
    if (cbFiliais->itemCount() > 0 && !cbFiliais->isChecked(0))
        for (const QVariant &v : cbFiliais->checkedData())
            if (v.isValid())
                a.PCOD_DIV << v.toInt();
    if (chkLote->isChecked()) {
        a.PCOD_LOTE_INI = edtLoteIni->text();
        a.PCOD_LOTE_FIM = edtLoteFim->text();
    }
    if (chkProduto->isChecked()) {
        a.PCOD_PROD_INI = edtProdIni->text().toInt();
        a.PCOD_PROD_FIM = edtProdFim->text().toInt();
    }
    if (chkQtd->isChecked()) {
        a.PQTD_INI = edtQtdIni->value();
        a.PQTD_FIM = edtQtdFim->value();
    }
    if (chkFabricacao->isChecked()) {
        a.PDT_FABRIC_INI = dtFabIni->date();
        a.PDT_FABRIC_FIM = dtFabFim->date();
    }
    if (chkValidade->isChecked()) {
        a.PDT_VALIDADE_INI = dtValIni->date();
        a.PDT_VALIDADE_FIM = dtValFim->date();
    }
    if (chkCadastro->isChecked()) {
        a.PDT_CAD_INI = dtCadIni->date();
        a.PDT_CAD_FIM = dtCadFim->date();
    }
    // If the search throws, rows_ keeps the previous result, and the early return leaves the grid
    // and its sort order as they were, so the two still agree.
    try {
        rows_ = PRC_ERP_CONS_ETQ_CODEBAR(db_, a);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    // Counting from 0 in colunas(), 12 is DT_VALIDADE. Every successful search goes back to this
    // order, whatever column was clicked before.
    colunaOrdem_ = 12; // by validity, ascending
    descendente_ = false;
    mostra();
}

// After a search, a first click on the validity title gives descending order, since that column is
// already the sorted one. A click on another column starts ascending.
void TfrmBuscaEtqCodeBar::OrdenaPorColuna(int coluna)
{
    descendente_ = coluna == colunaOrdem_ ? !descendente_ : false;
    colunaOrdem_ = coluna;
    mostra();
}

// Sorts rows_ itself and not just the display, then refills the grid, which keeps row numbers
// equal in both. A sort column outside the list, or absent from the result, skips the sort but
// still fills the grid.
void TfrmBuscaEtqCodeBar::mostra()
{
    if (colunaOrdem_ >= 0 && colunaOrdem_ < colunas().size()) {
        const qsizetype c = rows_.columnIndex(colunas()[colunaOrdem_].campo);
        // The stable sort keeps the earlier order among equal values: sorting by product right
        // after validity lists each product's labels by validity. Descending tests for Greater
        // instead of reversing the list, so ties keep their order that way too.
        if (c >= 0)
            std::stable_sort(rows_.rows.begin(), rows_.rows.end(), [&](const QVariantList &x, const QVariantList &y) {
                const QPartialOrdering o = QVariant::compare(x[c], y[c]);
                return descendente_ ? o == QPartialOrdering::Greater : o == QPartialOrdering::Less;
            });
    }
    PreencheGradeCodeBar(grdEtiquetas, colunas(), rows_);
    if (!rows_.isEmpty())
        grdEtiquetas->setCurrentCell(0, 0);
}

// Enter in the grid closes the dialog as accepted, even when there is no row. In that case
// escolhida_ stays empty, so callers should test the code and not just the dialog's result.
bool TfrmBuscaEtqCodeBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdEtiquetas && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            const int linha = grdEtiquetas->currentRow();
            if (!rows_.isEmpty() && linha >= 0)
                escolhida_ = rows_.value(linha, u"COD_ETIQUETA"_s).toString();
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::barcode
