/*
 * Builds and runs the window that searches, edits, saves and deletes billing portfolios in
 * CB_CARCOB. A search fills adodtsCarteira, binder_ carries the current row to and from the
 * editors, and an edited field can adjust other fields or the visible controls. Saving does not
 * post the dataset: the values are validated, handed to GravaCarteira with the rows of the
 * extra-data grid, and the list is then read again. Insert, change and delete first pass through
 * the password step in desbloqueia. editores_, keyed by column name, lets a validation failure
 * find the control to focus.
 */
#include "collection/ui/frm_carteira_cobranca.h"

#include "collection/carteira_cobranca.h"
#include "collection/ui/ajuda_carteira_cobranca.h"
#include "collection/ui/ajuda_dado_config.h"
#include "collection/ui/frm_desblq_alt_cart_cobr.h"
#include "collection/ui/frm_texto_livre_boleto.h"
#include "collection/ui/janela_cobranca.h"
#include "framework/app/audit_log.h"
#include "framework/core/messages.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_dir.h"
#include "framework/ui/tarvo_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSqlQuery>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

namespace {

// The 14 digits behind the shown mask; any other text as it is, for the check to judge.
QString semMascaraCNPJ(const QString &texto)
{
    // "12.345.678/0001-95" gives the 14 digits 12345678000195, and since masking them again yields
    // the same text, the digits are returned. A text with 14 digits but misplaced punctuation
    // fails that comparison and goes back trimmed, so a malformed entry is not silently repaired.
    const QString digitos = QString(texto).remove(QRegularExpression(u"[^0-9]"_s));
    return digitos.size() == 14 && MascaraCPFCNPJ(digitos) == texto.trimmed() ? digitos
                                                                              : texto.trimmed();
}

// The register's place in the rights catalogue.
constexpr int kMenuCarteira = 1;
constexpr int kItemCarteira = 9;
// Written as the unit name in the audit log entries for both saving and deleting.
const QString kUnidade = u"UF_frmCarteiraCobranca"_s;

// The query must return the stored code in column 0 and the shown text in column 1. A blank entry
// with a null value comes first, so that "nothing chosen" can be selected and index 0 is never a
// real record.
void preencheCombo(db::Database &db, QComboBox *combo, const QString &sql,
                   const QVariantList &params)
{
    combo->clear();
    combo->addItem(QString(), QVariant());
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        combo->addItem(q.value(1).toString(), q.value(0));
}

// The dialog hands back its result through the shared DiretorioSelecionado(), not through exec().
// The earlier value is therefore saved, compared after the dialog closes and put back, so this
// choice does not leak to other users of that variable. An unchanged value counts as no choice and
// gives an empty string.
QString escolheComTfrmDir(QWidget *parent)
{
    const QString antes = DiretorioSelecionado();
    TfrmDir dir(parent);
    dir.setWindowTitle(u":: Diretório ::"_s);
    dir.exec();
    const QString escolhido = DiretorioSelecionado();
    DiretorioSelecionado() = antes;
    return escolhido == antes ? QString() : escolhido;
}

} // namespace

// Returns a reference to one function object shared by all windows of this class, so assigning to
// it replaces the folder picker everywhere, for example with one that opens no dialog.
std::function<QString(QWidget *)> &TfrmCarteiraCobranca::escolhePasta()
{
    static std::function<QString(QWidget *)> escolhe = escolheComTfrmDir;
    return escolhe;
}

TfrmCarteiraCobranca::TfrmCarteiraCobranca(QWidget *parent)
    : TfrmCarteiraCobranca(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The pages scroll, so the window's own hint would not ask for their width: it asks for the
// widest page's, so none opens cut.
QSize TfrmCarteiraCobranca::sizeHint() const
{
    QSize hint = TfrmTempManut::sizeHint();
    int largura = 0;
    for (int i = 0; i < pgcDetalhe->count(); ++i)
        if (const auto *rolagem = qobject_cast<const QScrollArea *>(pgcDetalhe->widget(i)))
            largura = std::max(largura, rolagem->widget()->sizeHint().width());
    // Room for the scroll bars and the frames around the page: with a 16 pixel scroll bar the
    // margin is 2 * 16 + 60 = 92, so a widest page of 800 asks for 892. expandedTo then keeps the
    // base hint if that is already wider.
    const int emVolta = 2 * pgcDetalhe->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 60;
    return hint.expandedTo(QSize(largura + emVolta, hint.height()));
}

TfrmCarteiraCobranca::TfrmCarteiraCobranca(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsCarteira(db)
{
    setObjectName(u"frmCarteiraCobranca"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u":: Carteira de Cobrança ::"_s);
    rdbOpc1->setText(u"Carteira"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->setText(u"Banco"_s);
    // Description is the default search column, which matches the fallback branch in
    // PesquisaCarteiras.
    rdbOpc2->setChecked(true);
    // Sets the starting query without opening it; PesquisaCarteiras later replaces it with the
    // same SELECT plus filter and order. The LEFT JOIN keeps a portfolio in the list even when its
    // bank is not registered.
    adodtsCarteira.setSql(u"SELECT C.*, B.NOME AS NOME_BANCO FROM CB_CARCOB C"
                          " LEFT JOIN CB_BANCOB B ON (B.COD_EMP = C.COD_EMP"
                          " AND B.COD_BAN = C.COD_BAN) WHERE C.COD_EMP = ?"_s);
    adodtsCarteira.setParams({db::currentCompany()});
    setDataset(&adodtsCarteira);
    ckbSYSValidarCamposObrigatorios->setChecked(true);
    mmFieldsReq->setPlainText(
        u"COD_CAR\nCOD_BAN\nDESCRICAO\nTIPO_COBRANCA\nIMP_NOMEFANTASIA\nSEQ_REMESSA"_s);
    // Captions pair with the column names in mmFieldsReq by position: the fourth line, "Tipo
    // Cobrança", belongs to TIPO_COBRANCA. Adding or moving a line in one list needs the same
    // change in the other.
    mmFieldsReqMsg->setPlainText(
        u"Código\nBanco\nDescrição\nTipo Cobrança\nImp.Nom.F.Cli\nSeq. Remessa"_s);
    model()->setColumns({{u"COD_CAR"_s, u"Carteira"_s},
                         {u"DESCRICAO"_s, u"Descrição"_s},
                         {u"NOME_BANCO"_s, u"Banco"_s},
                         {u"AGENCIA"_s, u"Agência"_s},
                         {u"CONTACORRENTE"_s, u"Conta Corrente"_s},
                         {u"TIPO_DATA_PAGTO"_s, u"Tipo Data Pagto"_s}});
    // Has to run before the connections and calls below can fire, because it creates binder_,
    // pgcDetalhe and the detail editors they use.
    montaDetalhe();
    rebindAction(actNovo, &TfrmCarteiraCobranca::actNovoExecute);
    rebindAction(actAlterar, &TfrmCarteiraCobranca::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCarteiraCobranca::actSalvarExecute);
    rebindAction(actCancelar, &TfrmCarteiraCobranca::actCancelarExecute);
    rebindAction(actExcluir, &TfrmCarteiraCobranca::actExcluirExecute);
    // Drops the existing connections from this check box to this window. The new handler calls
    // ckbTodosRegistrosClick itself, so keeping the old ones could run that step twice.
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            if (ckbTodosRegistros->isChecked())
                PesquisaCarteiras(true);
        });
    });
    // Opening the detail tab while browsing loads the extra entries of the current row. During an
    // insert or edit the handler does nothing, since reloading the grid would throw away rows
    // typed but not yet saved.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        ui::guarded([this] {
            if (pgcPrincipal->currentWidget() == tbsDetalhe && browseMode())
                AbreConfigAdicionais();
        });
    });
    // Publishes this window's dataset as the active portfolio for the free-text window. It is a
    // plain pointer to a member, so the destructor has to withdraw it.
    TfrmTextoLivreBoleto::defineCarteiraAtiva(&adodtsCarteira);
}

TfrmCarteiraCobranca::~TfrmCarteiraCobranca()
{
    // Clears the pointer only if it is still this window's dataset; another portfolio window
    // opened later may have put its own there.
    if (TfrmTextoLivreBoleto::carteiraAtiva() == &adodtsCarteira)
        TfrmTextoLivreBoleto::defineCarteiraAtiva(nullptr);
    // Members such as adodtsCarteira are destroyed before the child widgets, which go with the
    // base class. Detaching the model here keeps the grid from reading a dataset that no longer
    // exists.
    dbGridMain->setModel(nullptr);
}

// Builds the header editors, then the binder, then the six scrolling pages, and connects the
// signals last. The order matters because the pages are filled with binder_ and editores_ already
// in place.
void TfrmCarteiraCobranca::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *topo = new QGridLayout;
    cbbBanco = new QComboBox(tbsDetalhe);
    cbbBanco->setObjectName(u"cbbBanco"_s);
    const auto line = [this](const QString &nome) {
        auto *e = new QLineEdit(tbsDetalhe);
        e->setObjectName(nome);
        return e;
    };
    edtCodigo = line(u"edtCodigo"_s);
    edtCodigo->setMaxLength(3);
    edtDescricao = line(u"edtDescricao"_s);
    edtDescricao->setMaxLength(40);
    edtCarteira = line(u"edtCarteira"_s);
    edtCarteira->setMaxLength(10);
    edtCarteira->setToolTip(u"Código da carteira utilizado pelo banco para ser impresso no"
                            " boleto, ex: \"109\", \"ECR\", \"RG\""_s);
    topo->addWidget(new QLabel(u"Banco"_s, tbsDetalhe), 0, 0);
    topo->addWidget(cbbBanco, 0, 1);
    topo->addWidget(new QLabel(u"Código"_s, tbsDetalhe), 0, 2);
    topo->addWidget(edtCodigo, 0, 3);
    topo->addWidget(new QLabel(u"Descrição da Carteira"_s, tbsDetalhe), 1, 0);
    topo->addWidget(edtDescricao, 1, 1);
    topo->addWidget(new QLabel(u"Código da carteira (banco)"_s, tbsDetalhe), 1, 2);
    topo->addWidget(edtCarteira, 1, 3);
    layout->addLayout(topo);
    lblCamposObrigatorios = new QLabel(u"Campos obrigatórios ou inconsistentes"_s, tbsDetalhe);
    lblCamposObrigatorios->setObjectName(u"lblCamposObrigatorios"_s);
    lblCamposObrigatorios->hide();
    layout->addWidget(lblCamposObrigatorios);
    pgcDetalhe = new QTabWidget(tbsDetalhe);
    pgcDetalhe->setObjectName(u"pgcDetalhe"_s);
    layout->addWidget(pgcDetalhe, 1);
    binder_ = new ui::DatasetEditorBinder(adodtsCarteira, this);
    binder_->bindCombo(cbbBanco, u"COD_BAN"_s);
    binder_->bindText(edtCodigo, u"COD_CAR"_s, true);
    binder_->bindText(edtDescricao, u"DESCRICAO"_s, true);
    binder_->bindText(edtCarteira, u"CARTEIRA"_s);
    // Keys are the column names used by the validation results, so mostraFalha and controlForField
    // can go from a failed field to its control. A field missing from this map can be reported but
    // not focused.
    editores_.insert(u"COD_BAN"_s, cbbBanco);
    editores_.insert(u"COD_CAR"_s, edtCodigo);
    editores_.insert(u"DESCRICAO"_s, edtDescricao);
    editores_.insert(u"CARTEIRA"_s, edtCarteira);
    const QStringList titulos{u"...&Dados Bancários..."_s,   u"...&Layout do Boleto..."_s,
                              u"...&Config.Adicionais..."_s, u"...Caixas e &Bancos..."_s,
                              u"...Dire&tórios..."_s,        u"FIDC"_s};
    // The tab order is also the page number that mostraFalha passes to setCurrentIndex: page 0 is
    // the bank data and page 5 is FIDC. Reordering the titles therefore affects where validation
    // failures lead.
    for (int i = 0; i < titulos.size(); ++i) {
        auto *rolagem = new QScrollArea;
        rolagem->setWidgetResizable(true);
        auto *pagina = new QWidget;
        pagina->setObjectName(u"tbsPagina%1"_s.arg(i));
        rolagem->setWidget(pagina);
        pgcDetalhe->addTab(rolagem, titulos[i]);
        montaPagina(i, pagina);
    }
    // While the binder is loading a row, the combo changes without the user touching it.
    // CarregaTiposCobranca may itself call binder_->load(), so without this test a load could
    // trigger another load.
    connect(cbbBanco, &QComboBox::currentIndexChanged, this, [this] {
        if (!binder_->loading())
            ui::guarded([this] { CarregaTiposCobranca(); });
    });
    connect(binder_, &ui::DatasetEditorBinder::fieldEdited, this,
            [this](const QString &campo) { ui::guarded([this, campo] { campoEditado(campo); }); });
    // Looked up after the page loop because the header block above registers just four editors,
    // and this one is not among them.
    if (auto *cnpj = qobject_cast<QLineEdit *>(editores_.value(u"CNPJ_FIDC"_s))) {
        // typed as 14 digits (the stored value); a valid one is shown masked after leaving it,
        // and unmasked again on entering it
        cnpj->setMaxLength(18);
        // Typing is limited to digits, while the length limit of 18 leaves room for the masked
        // form: 14 digits plus four separators. With a limit of 14, setText would cut the masked
        // text short.
        cnpj->setValidator(
            new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,14}"_s), cnpj));
        cnpj->installEventFilter(this);
        connect(cnpj, &QLineEdit::editingFinished, this, [this, cnpj] {
            ui::guarded([this, cnpj] {
                if (!binder_->editing())
                    return;
                const QString digitos = semMascaraCNPJ(cnpj->text());
                // The check sees the bare digits, whether or not the field still shows the mask. A
                // warning returns the focus to the field; an empty value that raises no warning is
                // left empty rather than masked.
                if (const auto aviso = ValidaCNPJFIDC(digitos)) {
                    MensagemSistema(aviso->mensagem, aviso->tipo);
                    cnpj->setFocus();
                } else if (!digitos.isEmpty()) {
                    cnpj->setText(MascaraCPFCNPJ(digitos));
                }
            });
        });
    }
}

bool TfrmCarteiraCobranca::eventFilter(QObject *watched, QEvent *event)
{
    // On entry the mask is removed, because the field's validator accepts digits alone and
    // punctuation would get in the way of editing. The event still goes on to the base class, so
    // normal focus handling takes place.
    if (event->type() == QEvent::FocusIn && watched == editores_.value(u"CNPJ_FIDC"_s)) {
        auto *cnpj = static_cast<QLineEdit *>(watched);
        cnpj->setText(semMascaraCNPJ(cnpj->text()));
    }
    return ui::TfrmTempManut::eventFilter(watched, event);
}

// Applies the effects one field has on others, reading values from the dataset rather than from
// the widgets. A new print type changes the visible fields, the capture model and the list of
// billing types; the other three fields can change the number of titles per boleto.
void TfrmCarteiraCobranca::campoEditado(const QString &campo)
{
    const auto valor = [this](const QString &c) {
        return adodtsCarteira.FieldByName(c).AsString();
    };
    if (campo == u"TIPO_IMPRESSAO"_s) {
        AjustaCamposPorModelo(LeTipoMotorBoleto(valor(campo)));
        AjustaNovoModeloCaptura();
        CarregaTiposCobranca();
    } else if (campo == u"NUM_TIT_BOLETO"_s || campo == u"TIPO_DATA_PAGTO"_s ||
               campo == u"NOVO_MODELO_CAP"_s) {
        const NumeroTituloBoleto n = AjustaNumTituloBoleto(
            *adodtsCarteira.database(), valor(u"NOVO_MODELO_CAP"_s), valor(u"NUM_TIT_BOLETO"_s));
        // Written back only when the rule gives a different number, so an acceptable value causes
        // neither a field change nor a reload. The message is independent of that and may appear
        // even if the number stays the same.
        if (n.valor != valor(u"NUM_TIT_BOLETO"_s)) {
            adodtsCarteira.FieldByName(u"NUM_TIT_BOLETO"_s).SetValue(n.valor);
            binder_->load();
        }
        if (n.mensagem)
            MensagemSistema(*n.mensagem, u"I"_s);
    }
}

void TfrmCarteiraCobranca::escolhePastaDoCampo(const QString &campo)
{
    if (!binder_->editing())
        return;
    // An empty result means nothing was chosen, and the folder already in the field stays.
    // Otherwise the value goes to the dataset first and load() then shows it in the editor.
    const QString pasta = escolhePasta()(this).trimmed();
    if (pasta.isEmpty())
        return;
    adodtsCarteira.FieldByName(campo).SetValue(pasta);
    binder_->load();
}

QWidget *TfrmCarteiraCobranca::controlForField(const QString &fieldName) const
{
    return editores_.value(fieldName, nullptr);
}

void TfrmCarteiraCobranca::carregaListas()
{
    db::Database &db = *adodtsCarteira.database();
    const int empresa = db::currentCompany();
    preencheCombo(db, cbbBanco,
                  u"SELECT COD_BAN, NOME FROM CB_BANCOB WHERE COD_EMP = ? ORDER BY NOME"_s,
                  {empresa});
    // The join with CX_PORTADOR_USUARIO limits the list to holders assigned to the current user.
    // Both holder combos share this query and its two parameters, company then user.
    const QString portadores = u"SELECT P.COD_PORT, P.DESCRICAO FROM CX_PORTADOR P"
                               " JOIN CX_PORTADOR_USUARIO U ON (U.COD_EMP = P.COD_EMP"
                               " AND U.COD_FIL = P.COD_FIL AND U.COD_PORT = P.COD_PORT)"
                               " WHERE P.COD_EMP = ? AND U.COD_USER = ? ORDER BY P.DESCRICAO"_s;
    preencheCombo(db, cbbPortador, portadores, {empresa, usuarioAtual()});
    preencheCombo(db, cbbPortadorCP, portadores, {empresa, usuarioAtual()});
    preencheCombo(db, cbbConta,
                  u"SELECT C.COD_CTA, C.DESCRICAO FROM CX_CONTAS C JOIN CX_GRUPO G"
                  " ON (G.COD_EMP = C.COD_EMP AND G.COD_FIL = C.COD_FIL"
                  " AND G.COD_GRUPO = C.COD_GRUPO)"
                  " WHERE C.COD_EMP = ? ORDER BY C.DESCRICAO"_s,
                  {empresa});
    preencheCombo(db, cbbFilialCobranca,
                  u"SELECT COD_DIV, NOME_FANTASIA FROM TDIVISAO WHERE COD_EMP = ?"
                  " ORDER BY COD_DIV"_s,
                  {empresa});
    // SIGLA is selected twice because preencheCombo expects a stored value and a shown text, and
    // here they are the same.
    preencheCombo(db, cbbUfFidc, u"SELECT SIGLA, SIGLA FROM T_ESTADOS ORDER BY SIGLA"_s, {});
}

void TfrmCarteiraCobranca::FormShow()
{
    setRoutine(u"Principal"_s, kMenuCarteira, kItemCarteira);
    TfrmTempManut::FormShow();
    // A failure while filling the combos is shown to the user, but the search below still runs, so
    // the register opens with its list even if some combos are incomplete.
    try {
        carregaListas();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
    }
    PesquisaCarteiras(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcDetalhe->setCurrentIndex(0);
}

void TfrmCarteiraCobranca::PesquisaCarteiras(bool todos)
{
    QString sql = u"SELECT C.*, B.NOME AS NOME_BANCO FROM CB_CARCOB C LEFT JOIN CB_BANCOB B"
                  " ON (B.COD_EMP = C.COD_EMP AND B.COD_BAN = C.COD_BAN) WHERE C.COD_EMP = ?"_s;
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed();
    if (!todos && !texto.isEmpty()) {
        // The column name is one of three fixed literals and is the only variable part joined into
        // the SQL; the typed text travels as a parameter.
        const QString coluna = rdbOpc1->isChecked()   ? u"C.COD_CAR"_s
                               : rdbOpc3->isChecked() ? u"B.NOME"_s
                                                      : u"C.DESCRICAO"_s;
        // With similarity on, "simples" finds any description that contains SIMPLES; with it off,
        // the upper-cased description must equal SIMPLES exactly.
        if (ckbPorSemelhanca->isChecked()) {
            sql += u" AND UPPER("_s + coluna + u")"_s + db::likeOperator();
            params << db::likeContains(texto.toUpper());
        } else {
            sql += u" AND UPPER("_s + coluna + u") = ?"_s;
            params << texto.toUpper();
        }
    }
    sql += u" ORDER BY C.DESCRICAO, C.COD_CAR"_s;
    // The dataset is closed before the SQL and parameters change and opened afterwards, then the
    // binder reloads so that the editors follow the new current row.
    adodtsCarteira.Close();
    adodtsCarteira.setSql(sql);
    adodtsCarteira.setParams(params);
    adodtsCarteira.Open();
    binder_->load();
}

// Refills the billing types for the bank selected in the combo and tries to keep the current type.
// While editing it also fills in a missing type. With no bank chosen the list holds just the blank
// entry.
void TfrmCarteiraCobranca::CarregaTiposCobranca()
{
    db::Database &db = *adodtsCarteira.database();
    const int empresa = db::currentCompany();
    const QString banco = cbbBanco->currentData().toString();
    const bool editando = binder_->editing();
    const QVariant atual = adodtsCarteira.Active() && !adodtsCarteira.IsEmpty()
                               ? adodtsCarteira.FieldByName(u"COD_TIPO_COBRANCA"_s).Value()
                               : QVariant();
    const TipoMotorBoleto modelo = tipoDaCarteira();
    // Clearing and refilling would emit index changes that look like choices made by the user.
    // Each way out of this method must therefore unblock the signals again, including the early
    // return in the catch.
    cbbTipoCobranca->blockSignals(true);
    cbbTipoCobranca->clear();
    cbbTipoCobranca->addItem(QString(), QVariant());
    if (!banco.isEmpty()) {
        bool fundo = false;
        // The bank's BANCO_FIDC flag is consulted for the Ry model alone. For other models fundo
        // stays false and the loop below keeps just the types marked "N"; when fundo is true, all
        // types of the bank are offered.
        if (modelo == TipoMotorBoleto::Ry) {
            try {
                fundo = db.scalar(u"SELECT BANCO_FIDC FROM CB_BANCOB WHERE COD_EMP = ?"
                                  " AND COD_BAN = ?"_s,
                                  {empresa, banco})
                            .toString() == u"S"_s;
            } catch (const std::exception &) {
                MensagemSistema(u"Erro ao pesquisar tipo de cobrança de bancos FIDC!"_s, u"I"_s);
                cbbTipoCobranca->blockSignals(false);
                return;
            }
        }
        // The bank code compared as a number ("33" and "033").
        QSqlQuery q = db.exec(u"SELECT COD_TIPO, TIPO_COBRANCA, COD_BAN, BANCO_FIDC"
                              " FROM CB_ACBR_TIPO_COBRANCA WHERE COD_EMP = ? ORDER BY COD_TIPO"_s,
                              {empresa});
        while (q.next()) {
            if (q.value(2).toString().toInt() != banco.toInt())
                continue;
            if (!fundo && q.value(3).toString() != u"N"_s)
                continue;
            cbbTipoCobranca->addItem(q.value(1).toString(), q.value(0));
        }
    }
    // findData gives -1 when the current type is not among those offered, and the blank entry at
    // index 0 is then selected.
    const int i = cbbTipoCobranca->findData(atual);
    cbbTipoCobranca->setCurrentIndex(i < 0 ? 0 : i);
    cbbTipoCobranca->blockSignals(false);
    // A count above 1 means there is at least one real type after the blank entry. If the field is
    // null or 0 while editing, the first of them, itemData(1), is stored, and the load() below
    // shows it.
    if (editando && atual.toInt() == 0 && cbbTipoCobranca->count() > 1)
        adodtsCarteira.FieldByName(u"COD_TIPO_COBRANCA"_s).SetValue(cbbTipoCobranca->itemData(1));
    if (editando)
        binder_->load();
}

// A closed or empty dataset has no current row to read a field from, so it answers Nenhum, which
// the callers treat like any non-bank model.
TipoMotorBoleto TfrmCarteiraCobranca::tipoDaCarteira()
{
    return adodtsCarteira.Active() && !adodtsCarteira.IsEmpty()
               ? LeTipoMotorBoleto(adodtsCarteira.FieldByName(u"TIPO_IMPRESSAO"_s).AsString())
               : TipoMotorBoleto::Nenhum;
}

// The two sets of fields exclude each other: ACBr and Ry show the bank-model fields, while the
// remaining models show the DIRCONFIGBOLETO editor.
void TfrmCarteiraCobranca::AjustaCamposPorModelo(TipoMotorBoleto modelo)
{
    const bool banco = modelo == TipoMotorBoleto::ACBr || modelo == TipoMotorBoleto::Ry;
    for (QWidget *w : camposModeloBanco_)
        w->setVisible(banco);
    if (QWidget *w = editores_.value(u"DIRCONFIGBOLETO"_s))
        w->setVisible(!banco);
}

void TfrmCarteiraCobranca::AjustaNovoModeloCaptura()
{
    const bool acbr = tipoDaCarteira() == TipoMotorBoleto::ACBr;
    chkNovoModeloCap->setVisible(!acbr);
    // The default, "S" for ACBr and "N" otherwise, is written during an insert alone. When an
    // existing portfolio is edited, the stored choice is kept and just the visibility of the check
    // box changes.
    if (adodtsCarteira.State() == db::DatasetState::Insert) {
        adodtsCarteira.FieldByName(u"NOVO_MODELO_CAP"_s).SetValue(acbr ? u"S"_s : u"N"_s);
        binder_->load();
    }
}

// Brings the detail tab in line with the current row: extra entries, first page, billing types and
// visible fields. The grid is emptied first, so entries of the previous row cannot remain, and a
// row being inserted has no saved entries to read.
void TfrmCarteiraCobranca::AbreConfigAdicionais()
{
    grdDadosAdicionais->setRowCount(0);
    if (adodtsCarteira.Active() && !adodtsCarteira.IsEmpty() &&
        adodtsCarteira.State() != db::DatasetState::Insert) {
        const ChaveCarteira chave{db::currentCompany(),
                                  adodtsCarteira.FieldByName(u"COD_BAN"_s).AsString(),
                                  adodtsCarteira.FieldByName(u"COD_CAR"_s).AsString()};
        for (const QString &e : EntradasCarteira(*adodtsCarteira.database(), chave)) {
            const int r = grdDadosAdicionais->rowCount();
            grdDadosAdicionais->insertRow(r);
            grdDadosAdicionais->setItem(r, 0, new QTableWidgetItem(e));
        }
    }
    pgcDetalhe->setCurrentIndex(0);
    CarregaTiposCobranca();
    AjustaCamposPorModelo(tipoDaCarteira());
}

// Gives the entries in grid order for saving. Blank rows are skipped, so an added row that was
// never filled in is not stored, and texts are cut to 60 characters after trimming.
QStringList TfrmCarteiraCobranca::entradas() const
{
    QStringList out;
    for (int r = 0; r < grdDadosAdicionais->rowCount(); ++r) {
        const QTableWidgetItem *item = grdDadosAdicionais->item(r, 0);
        const QString texto = item ? item->text().trimmed() : QString();
        if (!texto.isEmpty())
            out << texto.left(60);
    }
    return out;
}

void TfrmCarteiraCobranca::btnAdicionarClick()
{
    if (!binder_->editing())
        return;
    // Edit triggers are off outside an edit, so they are turned on here to let the new row be
    // typed into. The rows exist in the grid alone until entradas() collects them on saving.
    grdDadosAdicionais->setEditTriggers(QAbstractItemView::AllEditTriggers);
    const int r = grdDadosAdicionais->rowCount();
    grdDadosAdicionais->insertRow(r);
    grdDadosAdicionais->setItem(r, 0, new QTableWidgetItem);
    grdDadosAdicionais->setCurrentCell(r, 0);
    grdDadosAdicionais->setFocus();
}

void TfrmCarteiraCobranca::btnRemoverClick()
{
    if (binder_->editing() && grdDadosAdicionais->currentRow() >= 0)
        grdDadosAdicionais->removeRow(grdDadosAdicionais->currentRow());
}

void TfrmCarteiraCobranca::btnTextoDinamicoClick()
{
    if (binder_->editing())
        EditaTextoLivreBoleto(adodtsCarteira, this);
}

// Stores the outcome in DesbloqueioConfirmado and passes the earlier value along with the request.
// Callers set the flag back to false once they go ahead, so one confirmation does not carry over
// to the next operation.
bool TfrmCarteiraCobranca::desbloqueia(const QString &acao, const QString &motivo,
                                       const QString &recusa)
{
    DesbloqueioConfirmado = PedeDesbloqueioCarteira(*adodtsCarteira.database(), this,
                                                    u":: Desbloquear "_s + acao + u" ::"_s, motivo,
                                                    DesbloqueioConfirmado);
    if (!DesbloqueioConfirmado) {
        MensagemSistema(recusa, u"I"_s);
        return false;
    }
    return true;
}

void TfrmCarteiraCobranca::actNovoExecute()
{
    if (!desbloqueia(u"inserção"_s,
                     u"Digite a senha corretamente pra prosseguir com o novo registro !"_s,
                     u"Impossível prosseguir com a inserção !"_s))
        return;
    DesbloqueioConfirmado = false;
    TfrmTempManut::actNovoExecute();
    // The base action may end without starting an insert; the defaults below must not then be
    // written over an existing row.
    if (adodtsCarteira.State() != db::DatasetState::Insert)
        return;
    const QVariantMap padroes = ValoresNovaCarteira();
    for (auto it = padroes.begin(); it != padroes.end(); ++it)
        adodtsCarteira.FieldByName(it.key()).SetValue(it.value());
    // Set after the defaults, so the company of the session prevails over whatever the default map
    // holds.
    adodtsCarteira.FieldByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    binder_->load();
    // Runs once the defaults are in the dataset, because the billing types and visible fields
    // depend on them. In the insert state it also clears the grid of the entries of the row shown
    // before.
    AbreConfigAdicionais();
    grdDadosAdicionais->setEditTriggers(QAbstractItemView::AllEditTriggers);
    AjustaNovoModeloCaptura();
    cbbBanco->setFocus();
}

void TfrmCarteiraCobranca::actAlterarExecute()
{
    if (!adodtsCarteira.Active() || adodtsCarteira.IsEmpty())
        return;
    if (!desbloqueia(u"alteração"_s,
                     u"Digite a senha corretamente pra prosseguir com a alteração !"_s,
                     u"Impossível prosseguir com a alteração !"_s))
        return;
    DesbloqueioConfirmado = false;
    TfrmTempManut::actAlterarExecute();
    AbreConfigAdicionais();
    grdDadosAdicionais->setEditTriggers(QAbstractItemView::AllEditTriggers);
    AjustaCamposPorModelo(tipoDaCarteira());
    AjustaNovoModeloCaptura();
}

void TfrmCarteiraCobranca::actCancelarExecute()
{
    // The dataset edit is undone first; AbreConfigAdicionais then reads the saved entries again,
    // which discards grid rows added, changed or removed since the edit began.
    TfrmTempManut::actCancelarExecute();
    grdDadosAdicionais->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AbreConfigAdicionais();
    AjustaNovoModeloCaptura();
}

// Takes a snapshot of the table's own columns, so the joined NOME_BANCO shown in the list is not
// passed on unless ColunasCarteira names it.
QVariantMap TfrmCarteiraCobranca::valores() const
{
    QVariantMap v;
    for (const QString &c : ColunasCarteira())
        v.insert(c, adodtsCarteira.FieldByName(c).Value());
    return v;
}

void TfrmCarteiraCobranca::mostraFalha(int pagina, const QString &campo, const QString &mensagem)
{
    if (!mensagem.isEmpty())
        MensagemSistema(mensagem, u"I"_s);
    // The page is brought forward before the focus is set, since a control on a hidden tab cannot
    // be seen receiving it. An empty message skips the dialog and just leads the user to the
    // field.
    pgcDetalhe->setCurrentIndex(pagina);
    if (QWidget *w = editores_.value(campo))
        w->setFocus();
}

bool TfrmCarteiraCobranca::ValidaCarteira()
{
    const QVariantMap v = valores();
    db::Database &db = *adodtsCarteira.database();
    // An existing portfolio may be tied to a boleto parameter, and the change is then refused
    // before any field is checked. A new one skips this test.
    if (adodtsCarteira.State() == db::DatasetState::Edit) {
        if (const auto m =
                VerificaVinculoCarteira(db, db::currentCompany(), v.value(u"COD_CAR"_s).toString(),
                                        v.value(u"COD_BAN"_s).toString(), ModoVinculo::Alteracao)) {
            MensagemSistema(*m, u"E"_s);
            MensagemSistema(u"Existe um parâmetro de boleto vinculado à essa carteira!"
                            " Alteração não permitida!"_s,
                            u"E"_s);
            return false;
        }
    }
    // Marks from the previous attempt are removed first, so a field corrected since then does not
    // keep its warning tooltip.
    for (QWidget *w : std::as_const(marcados_))
        w->setToolTip(QString());
    marcados_.clear();
    // Yields one failure at a time: the user corrects that field and saves again to learn of the
    // next one. The label stays visible until an attempt passes.
    if (const auto f = ValidaCamposCarteira(v)) {
        mostraFalha(f->pagina, f->campo, f->mensagem);
        if (QWidget *w = editores_.value(f->campo)) {
            w->setToolTip(u"Campo obrigatório ou inconsistente"_s);
            marcados_ << w;
        }
        lblCamposObrigatorios->show();
        return false;
    }
    lblCamposObrigatorios->hide();
    return true;
}

void TfrmCarteiraCobranca::actSalvarExecute()
{
    const db::DatasetState estado = adodtsCarteira.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    pgcDetalhe->setCurrentIndex(0);
    // The checks run from FIDC data to field rules to the required-field list, and the first
    // failure stops the save with nothing written and the edit still open.
    if (const auto f = ValidaFIDC(valores())) {
        mostraFalha(f->pagina, f->campo, f->mensagem);
        return;
    }
    if (!ValidaCarteira())
        return;
    if (!ValidateRequiredFields())
        return;
    db::Database &db = *adodtsCarteira.database();
    const int empresa = db::currentCompany();
    const ChaveCarteira chave{empresa, adodtsCarteira.FieldByName(u"COD_BAN"_s).AsString(),
                              adodtsCarteira.FieldByName(u"COD_CAR"_s).AsString()};
    // Bank and code can both be edited, so the stored row must be found by its old key. Changing
    // code 001 to 002 gives anterior with 001 and chave with 002; for an insert anterior stays
    // empty.
    std::optional<ChaveCarteira> anterior;
    QString imagemAnterior;
    QVariantMap contadoresLidos;
    if (estado == db::DatasetState::Edit) {
        anterior =
            ChaveCarteira{empresa, adodtsCarteira.FieldByName(u"COD_BAN"_s).OldValue().toString(),
                          adodtsCarteira.FieldByName(u"COD_CAR"_s).OldValue().toString()};
        app::MontaImagemRegistro(adodtsCarteira, u"OV"_s, imagemAnterior);
        // Keeps the counters as they were when the row was read, apart from the current ones in
        // valores(), so GravaCarteira receives both.
        for (const QString &c : ContadoresCarteira())
            contadoresLidos.insert(c, adodtsCarteira.FieldByName(c).OldValue());
    }
    QString imagemAtual;
    // Both record images are made before the write and before voltaLista, which cancels the edit
    // and reopens the query; after that the old values are gone.
    app::MontaImagemRegistro(adodtsCarteira, u"VA"_s, imagemAtual);
    GravaCarteira(db, anterior, chave, valores(), entradas(), contadoresLidos);
    // Only changes are logged here, with the images before and after; an insert has no earlier
    // image.
    if (estado == db::DatasetState::Edit)
        app::GravaLogTabela(db, kUnidade, u"CB_CARCOB"_s, nomeUsuarioAtual(), u"SALVAR"_s,
                            db.serverDateTime(), imagemAnterior, imagemAtual);
    voltaLista(chave.banco, chave.carteira);
    setStatus(u"Gravado"_s);
}

void TfrmCarteiraCobranca::actExcluirExecute()
{
    if (!browseMode() || !adodtsCarteira.Active() || adodtsCarteira.IsEmpty())
        return;
    db::Database &db = *adodtsCarteira.database();
    const ChaveCarteira chave{db::currentCompany(),
                              adodtsCarteira.FieldByName(u"COD_BAN"_s).AsString(),
                              adodtsCarteira.FieldByName(u"COD_CAR"_s).AsString()};
    // Linked portfolios are refused before the password is asked for, so the user does not unlock
    // an operation that cannot go ahead.
    if (const auto m = VerificaVinculoCarteira(db, chave.empresa, chave.carteira, chave.banco,
                                               ModoVinculo::Exclusao)) {
        MensagemSistema(*m, u"E"_s);
        return;
    }
    if (!desbloqueia(u"exclusão"_s,
                     u"Digite a senha corretamente pra prosseguir com a exclusão !"_s,
                     u"Impossível prosseguir com a exclusão !"_s))
        return;
    DesbloqueioConfirmado = false;
    QString imagem;
    // The image must be taken while the row still exists, as it becomes the content of the log
    // entry. It is logged only if ExcluiCarteira reports true, with an empty string as the image
    // after deletion's counterpart.
    app::MontaImagemRegistro(adodtsCarteira, u"VA"_s, imagem);
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s)) {
        setStatus(u"Cancelado"_s);
        return;
    }
    if (ExcluiCarteira(db, chave))
        app::GravaLogTabela(db, kUnidade, u"CB_CARCOB"_s, nomeUsuarioAtual(), u"EXCLUIR"_s,
                            db.serverDateTime(), QString(), imagem);
    voltaLista(QString(), QString());
    setStatus(u"Excluido"_s);
}

// Returns to the search tab after a save or a deletion. Since the write went around the dataset, a
// pending edit is cancelled and the list is read again from the database.
void TfrmCarteiraCobranca::voltaLista(const QString &banco, const QString &carteira)
{
    if (adodtsCarteira.State() != db::DatasetState::Browse)
        adodtsCarteira.Cancel();
    PesquisaCarteiras(true);
    // Puts the cursor back on the saved row by its two-part key, with values in the same order as
    // the column names. After a deletion the code is empty and no row is looked for.
    if (!carteira.isEmpty())
        adodtsCarteira.Locate(u"COD_BAN;COD_CAR"_s, QVariantList{banco, carteira});
    // Signals are blocked so that no tab-change handler runs while the window is still between
    // edit and browse mode.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    grdDadosAdicionais->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Comes last so that the editors show the row on which Locate left the cursor.
    binder_->load();
}

// Makes the three windows available by class name to the form registry; it has to be called before
// any of them is requested by that name.
void registerCarteiraCobrancaWindows()
{
    registerFormClass<TfrmCarteiraCobranca>(u"TfrmCarteiraCobranca"_s);
    registerFormClass<TfrmTextoLivreBoleto>(u"TfrmTextoLivreBoleto"_s);
    registerFormClass<TfrmDesblqAltCartCobr>(u"TfrmDesblqAltCartCobr"_s);
}

} // namespace tarvo::collection
