/*
 * Runs a modal search in which the kind picked by radio button decides which inputs are visible,
 * how the typed text is restricted and where the focus lands. Pesquisa gathers the inputs through
 * filtro(), checks them, loads linhas_ and copies it into the grid in the same order, so a grid
 * row number is also an index into linhas_. The footer and the double click both rely on that
 * match when they look up the current row. Changing the kind empties vector and grid together. The
 * picked movement is kept as a copy that the caller reads after the dialog closes.
 */
#include "invoicing/ui/frm_pesq_mov_entrada.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/dates.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/period_validation.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

// Text that lerDataBR cannot read becomes a null QDate, so the filter carries an invalid date
// instead of failing here.
QDate dataDigitada(const QLineEdit *edit)
{
    return lerDataBR(edit->text()).value_or(QDate());
}

// An unset moment gives empty text; 5 March 2024 at 14:07 gives "05/03/24 14:07".
QString momento(const QDateTime &d)
{
    return d.isValid() ? d.toString(u"dd/MM/yy HH:mm"_s) : QString();
}

QLineEdit *campoLeitura(const QString &nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(true);
    return e;
}

} // namespace

TfrmPesqMovEntrada::TfrmPesqMovEntrada(db::Database &db, int empresa, QWidget *parent)
    : TfrmPesqMovEntrada(db, empresa, false, parent)
{
}

// montaTela must run before setTipoPesquisa, which checks a radio button and clears, shows or
// hides the inputs through pointers that are still null until then. Kind 1 is the number search.
TfrmPesqMovEntrada::TfrmPesqMovEntrada(db::Database &db, int empresa, bool documentosTransporte,
                                       QWidget *parent)
    : QDialog(parent), db_(db), empresa_(empresa), documentosTransporte_(documentosTransporte)
{
    setObjectName(u"frmPesqMovEntrada"_s);
    setWindowTitle(Caption());
    montaTela();
    setTipoPesquisa(1);
}

void TfrmPesqMovEntrada::montaTela()
{
    rdgTipoPesq = new QGroupBox(u"Tipo de Pesquisa"_s, this);
    rdgTipoPesq->setObjectName(u"rdgTipoPesq"_s);
    auto *tipos = new QHBoxLayout(rdgTipoPesq);
    const QString textos[5] = {u"Período"_s, u"Núm.Lançamento"_s, u"Núm.Docto."_s, u"CFOP"_s,
                               u"Fornecedor/Cliente"_s};
    // The array position is the kind number used everywhere else, so the order of the texts
    // matters. clicked is raised by the user and not by setChecked, which is why setTipoPesquisa
    // calls the handler itself. Clicking the button that is already checked raises it too and
    // empties the list again.
    for (int i = 0; i < 5; ++i) {
        rdbTipo[i] = new QRadioButton(textos[i], rdgTipoPesq);
        rdbTipo[i]->setObjectName(u"rdbTipoPesq%1"_s.arg(i));
        tipos->addWidget(rdbTipo[i]);
        connect(rdbTipo[i], &QRadioButton::clicked, this, &TfrmPesqMovEntrada::rdgTipoPesqClick);
    }
    lblPesq = new QLabel(this);
    lblPesq->setObjectName(u"lblPesq"_s);
    lblPesq->setMinimumWidth(lblPesq->fontMetrics().horizontalAdvance(u"Fornecedor/Cliente"_s));
    lblFinal = new QLabel(u"Final"_s, this);
    lblFinal->setObjectName(u"lblFinal"_s);
    const auto data = [this](const QString &nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(nome);
        // With a mask, text() drops the unfilled places but keeps the separators, so an untouched
        // field reads as "//" and isEmpty() would not detect it.
        e->setInputMask(u"99/99/99;_"_s);
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(u"00/00/00"_s) + 24);
        return e;
    };
    mskDtIni = data(u"mskDtIni"_s);
    mskDtFinal = data(u"mskDtFinal"_s);
    edtPesq = new QLineEdit(this);
    edtPesq->setObjectName(u"edtPesq"_s);
    dblckCfop = new QComboBox(this);
    dblckCfop->setObjectName(u"dblckCfop"_s);
    dblckCfop->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    dblckCfop->setMinimumContentsLength(24);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // Filling a combo can leave its first entry selected; index -1 afterwards makes the search
    // start with no CFOP, which filtro() turns into an empty code.
    PreencheComboCFOP(db_, app::lookupScope(db_, empresa_, usuario.userCode), false, dblckCfop);
    dblckCfop->setCurrentIndex(-1);
    // Delete clears the chosen CFOP.
    auto *limpaCfop = new QShortcut(QKeySequence(Qt::Key_Delete), dblckCfop);
    // The widget context keeps Delete to the moments when the combo has the focus, so the key
    // still edits text in the other fields.
    limpaCfop->setContext(Qt::WidgetShortcut);
    connect(limpaCfop, &QShortcut::activated, dblckCfop, [this] { dblckCfop->setCurrentIndex(-1); });
    btnPesq = new QPushButton(u"Pesquisar"_s, this);
    btnPesq->setObjectName(u"btnPesq"_s);

    dbgPesq = new QTableWidget(0, 6, this);
    dbgPesq->setObjectName(u"dbgPesq"_s);
    dbgPesq->setHorizontalHeaderLabels(
        {u"Núm."_s, u"CFOP"_s, u"Docto."_s, u"Data"_s, u"Fornec./Cliente"_s, u"Vlr.Total"_s});
    dbgPesq->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgPesq->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgPesq->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgPesq->verticalHeader()->hide();
    dbgPesq->horizontalHeader()->setStretchLastSection(true);
    edtDataInc = campoLeitura(u"edtDataInc"_s, this);
    edtUsuarioInc = campoLeitura(u"edtUsuarioInc"_s, this);
    edtDataAlt = campoLeitura(u"edtDataAlt"_s, this);
    edtUsuarioAlt = campoLeitura(u"edtUsuarioAlt"_s, this);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);

    auto *entrada = new QHBoxLayout;
    entrada->addWidget(lblPesq);
    entrada->addWidget(mskDtIni);
    entrada->addWidget(lblFinal);
    entrada->addWidget(mskDtFinal);
    entrada->addWidget(edtPesq, 1);
    entrada->addWidget(dblckCfop, 1);
    entrada->addWidget(btnPesq);
    auto *rodape = new QGridLayout;
    rodape->addWidget(new QLabel(u"Data de Cadastro:"_s, this), 0, 0);
    rodape->addWidget(edtDataInc, 0, 1);
    rodape->addWidget(new QLabel(u"Usuário Cadastro:"_s, this), 0, 2);
    rodape->addWidget(edtUsuarioInc, 0, 3);
    rodape->addWidget(new QLabel(u"Data de Alteração:"_s, this), 1, 0);
    rodape->addWidget(edtDataAlt, 1, 1);
    rodape->addWidget(new QLabel(u"Usuário Alteração:"_s, this), 1, 2);
    rodape->addWidget(edtUsuarioAlt, 1, 3);
    auto *base = new QHBoxLayout;
    base->addStretch();
    base->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rdgTipoPesq);
    layout->addLayout(entrada);
    layout->addWidget(dbgPesq, 1);
    layout->addLayout(rodape);
    layout->addLayout(base);

    connect(btnPesq, &QPushButton::clicked, this, &TfrmPesqMovEntrada::Pesquisa);
    connect(edtPesq, &QLineEdit::returnPressed, this, &TfrmPesqMovEntrada::Pesquisa);
    connect(dbgPesq, &QTableWidget::cellDoubleClicked, this, &TfrmPesqMovEntrada::Escolhe);
    connect(dbgPesq, &QTableWidget::itemSelectionChanged, this,
            &TfrmPesqMovEntrada::mostraLinhaAtual);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmPesqMovEntrada::Caption()
{
    return u":: Consulta Movimento Entrada ::"_s;
}

// Falls back to 1, the kind the window opens on, when no button is checked.
int TfrmPesqMovEntrada::tipoPesquisa() const
{
    for (int i = 0; i < 5; ++i)
        if (rdbTipo[i]->isChecked())
            return i;
    return 1;
}

// Out-of-range kinds are pulled to the nearest end: -3 selects 0 and 9 selects 4.
void TfrmPesqMovEntrada::setTipoPesquisa(int tipo)
{
    rdbTipo[std::clamp(tipo, 0, 4)]->setChecked(true);
    rdgTipoPesqClick();
}

void TfrmPesqMovEntrada::rdgTipoPesqClick()
{
    const int tipo = tipoPesquisa();
    // The vector is emptied before the grid, so a selection signal raised while rows disappear
    // finds no movement in mostraLinhaAtual. The explicit call after it blanks the footer even
    // when there was no selection to change.
    linhas_.clear();
    dbgPesq->setRowCount(0);
    mostraLinhaAtual();
    static const QString rotulos[5] = {u"Início"_s, u"Lançamento"_s, u"Documento"_s, u"CFOP"_s,
                                       u"Fornecedor/Cliente"_s};
    lblPesq->setText(rotulos[tipo]);
    mskDtIni->clear();
    mskDtFinal->clear();
    if (tipo != 3)
        edtPesq->clear();
    for (QWidget *w : {static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(lblFinal),
                       static_cast<QWidget *>(mskDtFinal)})
        w->setVisible(tipo == 0);
    edtPesq->setVisible(tipo == 1 || tipo == 2 || tipo == 4);
    dblckCfop->setVisible(tipo == 3);
    // Numbers take digits only; a name takes any character.
    delete edtPesq->validator();
    // Deleting the old validator leaves the field without one, which is the state the name search
    // needs. The pattern also accepts empty text: QLineEdit holds back returnPressed while its
    // text is not acceptable, so Enter on an empty field still reaches Pesquisa and its check.
    if (tipo == 1 || tipo == 2)
        edtPesq->setValidator(
            new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edtPesq));
    focaEntrada();
}

void TfrmPesqMovEntrada::focaEntrada()
{
    const int tipo = tipoPesquisa();
    if (tipo == 0)
        mskDtIni->setFocus();
    else if (tipo == 3)
        dblckCfop->setFocus();
    else
        edtPesq->setFocus();
}

// Copies the inputs whatever the kind is, hidden ones included, and passes the kind along. The
// cast needs the enumerators of TipoPesquisaMovEntrada to keep the order of the radio buttons.
// Typed text is put in upper case here, not in the field.
FiltroPesquisaMovEntrada TfrmPesqMovEntrada::filtro() const
{
    FiltroPesquisaMovEntrada f;
    f.tipo = TipoPesquisaMovEntrada(tipoPesquisa());
    f.inicio = dataDigitada(mskDtIni);
    f.fim = dataDigitada(mskDtFinal);
    f.texto = edtPesq->text().toUpper();
    f.cfop = dblckCfop->currentIndex() >= 0 ? dblckCfop->currentData().toString() : QString();
    f.documentosTransporte = documentosTransporte_;
    return f;
}

void TfrmPesqMovEntrada::Pesquisa()
{
    const FiltroPesquisaMovEntrada f = filtro();
    if (f.tipo == TipoPesquisaMovEntrada::Periodo &&
        !ValidaPeriodo(mskDtIni, mskDtFinal, u"S"_s))
        return;
    // A value here is the message for an input the kind lacks; the rows of the previous search
    // stay, since linhas_ has not been touched yet.
    if (const std::optional<QString> falta = ValidaPesquisaMovEntrada(f)) {
        MensagemSistema(*falta, u"I"_s);
        focaEntrada();
        return;
    }
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // linhas_ is replaced before the grid is resized, and both then have the same length. The user
    // is read again for each search, so the lookup scope fits whoever is current at that moment.
    linhas_ = PesquisaMovimentosEntrada(db_, app::lookupScope(db_, empresa_, usuario.userCode), f);
    dbgPesq->setRowCount(int(linhas_.size()));
    for (int r = 0; r < int(linhas_.size()); ++r) {
        const MovimentoEntrada &m = linhas_[std::size_t(r)];
        const QStringList textos{QString::number(m.lanc), m.cfop, m.doc,
                                 m.data.toString(u"dd/MM/yyyy"_s), m.nome,
                                 formatFloat(u"#,##0.00"_s, m.vrProdutos)};
        for (int c = 0; c < textos.size(); ++c) {
            auto *cel = new QTableWidgetItem(textos[c]);
            if (c == 0 || c == 2 || c == 5)
                cel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgPesq->setItem(r, c, cel);
        }
    }
    dbgPesq->resizeColumnsToContents();
    if (linhas_.empty()) {
        mostraLinhaAtual();
        MensagemSistema(u"Lançamento não encontrado"_s, u"I"_s);
        focaEntrada();
        return;
    }
    dbgPesq->selectRow(0);
    dbgPesq->setFocus();
}

// With no current row, or one beyond the vector, a default movement is shown, which blanks the
// four fields.
void TfrmPesqMovEntrada::mostraLinhaAtual()
{
    const int r = dbgPesq->currentRow();
    const bool tem = r >= 0 && r < int(linhas_.size());
    const MovimentoEntrada m = tem ? linhas_[std::size_t(r)] : MovimentoEntrada{};
    edtDataInc->setText(momento(m.dataInc));
    edtUsuarioInc->setText(m.usuarioInc);
    edtDataAlt->setText(momento(m.dataAlt));
    edtUsuarioAlt->setText(m.usuarioAlt);
}

// The dialog is accepted even when no row qualifies, so the caller has to test escolhido() and not
// the result code. The reset comes first so that an earlier choice cannot remain.
void TfrmPesqMovEntrada::Escolhe()
{
    const int r = dbgPesq->currentRow();
    escolhido_.reset();
    if (r >= 0 && r < int(linhas_.size()))
        escolhido_ = linhas_[std::size_t(r)];
    accept();
}

} // namespace tarvo::invoicing
