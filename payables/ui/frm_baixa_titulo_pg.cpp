/*
 * Runs the payables settlement window: titles in cds_TabTemp, payment lines in cds_Exibir_Rec_Parc
 * and a cash-and-bank link are worked through one SessaoBaixaPagar, which checks and writes the
 * batch. Button handlers change the session first and then call atualiza(), which reads the state
 * back and switches the controls. Once a settled batch is on display, printing and reversal take
 * the place of editing. AtendeLancamentoCaixa drives the same handlers on behalf of a cash entry,
 * with Tag telling them so. The datasets belong to the shared Tdm_pagar, so the window empties its
 * session both when it opens and when it goes.
 */
#include "payables/ui/frm_baixa_titulo_pg.h"

#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/tarvo_application.h"
#include "payables/baixa_cancela_pagar.h"
#include "payables/baixa_sessao_pagar.h"
#include "framework/report/ui/report_preview.h"
#include "payables/tdm_pagar.h"
#include "payables/ui/baixa_ficha_liquidacao_cp.h"
#include "payables/ui/frm_baixa_mot_canc_cp.h"
#include "payables/ui/frm_baixa_titulo_aberto_fornecedor.h"
#include "payables/ui/frm_pesq_titulo.h"
#include "treasury/portador_caixa.h"
#include "treasury/tdm_caixa_e_bancos.h"
#include "treasury/ui/frm_cons_chq.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// Turns the program-wide pointer into a reference for the short constructor. A missing module ends
// in an Error before the window is built, instead of a null reference inside it.
Tdm_pagar &moduloDoPrograma()
{
    if (Tdm_pagar *dm = dm_pagar())
        return *dm;
    throw Error(u"Módulo de contas a pagar não criado."_s);
}

// Reads the logged-in user afresh at each call. The session gets this at construction, and
// btnCancelarBaixaClick asks again, so a reversal carries the name current at that moment.
UsuarioBaixaPagar usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return {.company = db::currentCompany(), .apelido = u.nickname.trimmed(),
            .nome = u.name.trimmed()};
}

int usuarioCodigo()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.userCode;
}

QString dinheiro(double v)
{
    return formatFloat(v, 2);
}

// The object name is set together with the field, so tests and style rules can find it. `ativo`
// false makes a field that starts disabled, either because it just displays something or because
// another control enables it later.
QLineEdit *campoTexto(QWidget *parent, const QString &nome, bool ativo = true)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setEnabled(ativo);
    return e;
}

QPushButton *botao(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    return b;
}

// Builds a read-only, single-selection grid over a dataset. The model is a child of the view and
// goes with it, while the dataset must outlive both. Field names are plain ASCII, but titles such
// as "Título" are UTF-8 bytes and need fromUtf8, or the accents would be garbled.
QTableView *grade(QWidget *parent, const QString &nome, db::Dataset &d,
                  const QList<std::pair<const char *, const char *>> &colunas)
{
    auto *g = new QTableView(parent);
    g->setObjectName(nome);
    // The settlement's lists scroll their columns: the window stays beside the main tree.
    ui::scrollsInsteadOfGrowing(g);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *m = new db::DatasetModel(&d, g);
    QList<db::DatasetModel::Column> cols;
    for (const auto &[campo, titulo] : colunas)
        cols.append({QLatin1String(campo), QString::fromUtf8(titulo)});
    m->setColumns(cols);
    m->setReadOnly(true);
    g->setModel(m);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return g;
}

// The work grid's typed columns ("Tipo Liq." through its pick list) reach the window, which
// keeps the posting rules; every other column stays read-only.
class GradeDigitavel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Both functions have to be set before the grid is used: without `editavel` no cell opens for
    // typing, and `digitado` is called with no test for emptiness.
    std::function<bool()> editavel;
    std::function<void(int, const QString &, const QString &)> digitado;
    QHash<int, QString> titulos; // columns shown under another title

    // The cast is unchecked, so the source model must be a db::DatasetModel. Column numbers pass
    // straight through, as an identity proxy keeps its source's layout.
    QString campo(const QModelIndex &i) const
    {
        const auto *m = static_cast<const db::DatasetModel *>(sourceModel());
        const db::Field *f = m->fieldAt(i.column());
        return f ? f->FieldName() : QString();
    }
    // The typed column's field as the window names it; empty for the other columns (the
    // dataset may report its names in capitals).
    QString digitavel(const QModelIndex &i) const
    {
        // Returns the spelling from this list, not the dataset's. DBGrid1Digitado compares the
        // name case-sensitively, so a field reported as "DESCONTO" or "desconto" has to arrive
        // there as "Desconto". A new typed column needs an entry here and, if it is neither a date
        // nor a pick list, nothing more.
        static const QStringList digitaveis{u"Desconto"_s, u"Juros"_s, u"TIPOLIQ"_s,
                                            u"VR_SALDO"_s, u"DT_VENCTO_TRANSP"_s};
        const QString nome = campo(i);
        for (const QString &d : digitaveis)
            if (d.compare(nome, Qt::CaseInsensitive) == 0)
                return d;
        return QString();
    }
    // The source model is read-only, so the editable flag is added here, cell by cell. It depends
    // on the window's state at the time of asking, and thus the grid locks itself once a settled
    // batch is shown.
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = QIdentityProxyModel::flags(i);
        if (i.isValid() && editavel && editavel() && !digitavel(i).isEmpty())
            f |= Qt::ItemIsEditable;
        return f;
    }
    // A title in `titulos` wins over the model's own. The key is the logical column, so a replaced
    // title follows its column when the header is rearranged.
    QVariant headerData(int secao, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && titulos.contains(secao))
            return titulos.value(secao);
        return QIdentityProxyModel::headerData(secao, o, role);
    }
    QVariant data(const QModelIndex &i, int role) const override
    {
        // Typed as shown: "1.234,50" and "dd/mm/aaaa".
        return QIdentityProxyModel::data(i, role == Qt::EditRole ? int(Qt::DisplayRole) : role);
    }
    // True means the text was taken over, not that it was stored: the window checks it later and
    // may refuse it, in which case the row keeps its old value. The proxy is the context object of
    // the queued call, so the call is dropped if the grid is destroyed first.
    bool setData(const QModelIndex &i, const QVariant &v, int role) override
    {
        if (role != Qt::EditRole || !(flags(i) & Qt::ItemIsEditable))
            return false;
        const int linha = i.row();
        // Name and text are copied now, because the model index may no longer be valid when the
        // queued call runs.
        const QString nome = digitavel(i), texto = v.toString();
        // The dataset model resets while the row posts; the view must not be inside its editor.
        QMetaObject::invokeMethod(
            this, [this, linha, nome, texto] { ui::guarded([&] { digitado(linha, nome, texto); }); },
            Qt::QueuedConnection);
        return true;
    }
};

// Limits "Tipo Liq." to its three codes by offering a pick list in place of a text editor. The
// delegate keeps no state, so one instance can serve the whole column.
class TipoLiqDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *c = new QComboBox(parent);
        c->setObjectName(u"cbbTipoLiq"_s);
        c->addItems({u"LIQ.TOT"_s, u"LIQ.PAR+"_s, u"LIQ.PAR-"_s});
        return c;
    }
    void setEditorData(QWidget *editor, const QModelIndex &i) const override
    {
        // The combo is not editable, so a text outside the list changes nothing and the first
        // item, LIQ.TOT, stays selected. Trimming lets a padded database value such as "LIQ.PAR+ "
        // still find its item.
        static_cast<QComboBox *>(editor)->setCurrentText(i.data(Qt::EditRole).toString().trimmed());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *m, const QModelIndex &i) const override
    {
        // Goes through the model's setData with the default edit role, the same road as the typed
        // columns, so the posting is queued here too.
        m->setData(i, static_cast<QComboBox *>(editor)->currentText());
    }
};

// Returns -1 when the grid has no current row; the callers then fall back to the first or the last
// record. The number counts from 0, unlike SetRecNo.
int linhaAtual(const QTableView *g)
{
    const QModelIndex i = g->currentIndex();
    return i.isValid() ? i.row() : -1;
}

} // namespace

// Everyday entry: takes the connection and the module from the running program and delegates. The
// other constructor receives both, which lets a caller supply its own.
TfrmBxTituloPg::TfrmBxTituloPg(QWidget *parent)
    : TfrmBxTituloPg(db::TRyApplicationContext::ADOConnection(), moduloDoPrograma(), parent)
{
}

// Builds from top to bottom: the montaX calls and the addWidget between them append to one
// vertical layout, so their order is the order on screen. The layout must exist before the first
// of them, since they cast layout() to it. The lists are filled once the combos exist, and
// atualiza() comes last because it touches controls from the whole window.
TfrmBxTituloPg::TfrmBxTituloPg(db::Database &db, Tdm_pagar &dm, QWidget *parent)
    : QWidget(parent), db_(db), dm_(dm),
      sessao_(std::make_unique<SessaoBaixaPagar>(db, dm, usuarioAtual(), usuarioCodigo())),
      user_(usuarioCodigo())
{
    setObjectName(u"TfrmBxTituloPg"_s);
    setWindowTitle(Caption());
    // The window deletes itself once closed, so it has to be created with new, and a holder of its
    // pointer should use one that notices the deletion, as the assistant does with QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Raised here and lowered in the destructor, so the module can tell whether a settlement
    // window exists.
    dm_.janelaBaixaAberta = true;
    sessao_->Esvazia();
    // The format also governs typing: the work grid hands the displayed text to its editors, so an
    // amount opens for editing as "1.234,50".
    for (const char *campo : {"ValorDocto", "Juros", "Desconto", "ValorPago", "VR_SALDO"})
        dm_.cds_TabTemp.FieldByName(QLatin1String(campo)).SetDisplayFormat(u"#,##0.00"_s);
    dm_.cds_Exibir_Rec_Parc.FieldByName(u"Valor_Pago"_s).SetDisplayFormat(u"#,##0.00"_s);
    auto *layout = new QVBoxLayout(this);
    montaChave(this);
    DBGrid1 = grade(this, u"DBGrid1"_s, dm_.cds_TabTemp,
                    {{"Cod_Fil", "Fl"},
                     {"Titulo", "Título"},
                     {"Tipo", "Tipo"},
                     {"Parcela", "Parc."},
                     {"Descricao", "Fornecedor/Despesa"},
                     {"DataVenc", "Vencto."},
                     {"ValorDocto", "Valor Docto."},
                     {"Juros", "Juros"},
                     {"Desconto", "Desconto"},
                     {"ValorPago", "Valor Pago"},
                     {"DataPagto", "Dt. Pagto."},
                     {"TIPOLIQ", "Tipo Liq."},
                     {"VR_SALDO", "Vlr. Saldo"},
                     {"DT_VENCTO_TRANSP", "Vecto. Saldo"}});
    preparaDigitacaoGrade();
    layout->addWidget(DBGrid1, 2);
    montaPagamentos(this);
    montaCaixa(this);
    montaBotoes(this);
    preencheListas();
    // Default way to choose among several creditors; like perguntaJustificativa below, it can be
    // replaced. `achadas` must not be empty, as its first entry supplies the search key. The
    // selection window answers with creditor and branch, and the loop turns that pair into an
    // index of `achadas`, or -1 when the clerk backs out or no entry matches.
    escolheParcela = [this](const QList<ParcelaLocalizadaCP> &achadas) {
        const ParcelaLocalizadaCP &a = achadas.first();
        dm_.ConsultaTitulo(db::currentCompany(), a.titulo, a.tipo, a.parcela, a.flag);
        TfrmSelTitPG escolha(dm_.qry_ConsTitulos, this);
        if (escolha.exec() != QDialog::Accepted)
            return -1;
        for (int i = 0; i < achadas.size(); ++i)
            if (achadas[i].codForn == escolha.CodForn() && achadas[i].codFil == escolha.CodDiv())
                return i;
        return -1;
    };
    // The dialog's return code is not needed: an empty justification already says that it was
    // closed without saving.
    perguntaJustificativa = [this] {
        TfrmMotCancBxCP d(this);
        d.exec();
        return d.JustificativaCancBaixaCP();
    };
    resize(940, 640);
    atualiza();
}

TfrmBxTituloPg::~TfrmBxTituloPg()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // Runs while the session still exists, as members are destroyed after this body. Without it
    // the next user of the shared datasets would find this window's rows in them.
    sessao_->Esvazia();
    dm_.janelaBaixaAberta = false;
}

QString TfrmBxTituloPg::Caption()
{
    return u":: Baixa de Títulos CP ::"_s;
}

void TfrmBxTituloPg::montaChave(QWidget *parent)
{
    auto *grupo = new QGroupBox(u"Tipo do Pagamento"_s, parent);
    grupo->setObjectName(u"rdgTipoPagto"_s);
    auto *g = new QGridLayout(grupo);
    rbFornecedor = new QRadioButton(u"F&ornecedor"_s, grupo);
    rbFornecedor->setObjectName(u"rbFornecedor"_s);
    rbFornecedor->setChecked(true);
    rbDespesa = new QRadioButton(u"&Despesa"_s, grupo);
    rbDespesa->setObjectName(u"rbDespesa"_s);
    g->addWidget(rbFornecedor, 0, 0);
    g->addWidget(rbDespesa, 0, 1);
    // One validator serves title and instalment. Nine digits at most keep the number within an
    // int: 999999999 is below 2147483647, so the later toInt() calls cannot overflow.
    const auto digitos = new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), grupo);
    Etitulo = campoTexto(grupo, u"Etitulo"_s);
    Etitulo->setValidator(digitos);
    edtParcela = campoTexto(grupo, u"edtParcela"_s);
    edtParcela->setValidator(digitos);
    edtParcela->setText(u"1"_s);
    Etipo = new QComboBox(grupo);
    Etipo->setObjectName(u"Etipo"_s);
    Etipo->addItems({u"CH"_s, u"CX"_s, u"NF"_s, u"PD"_s});
    Etipo->setCurrentText(u"NF"_s);
    btnAdi_Titulo = botao(grupo, u"btnAdi_Titulo"_s, u"Adicionar"_s);
    const QList<std::pair<QString, QWidget *>> campos{
        {u"Título"_s, Etitulo}, {u"Tipo"_s, Etipo}, {u"Parcela"_s, edtParcela}};
    // Columns 0 and 1 hold the radio buttons. The three label and field pairs take 2 to 7, which
    // leaves column 8 for the button. The second row follows the same count: the creditor field
    // starts at 5 and spans three columns, ending at 7, with the other button in 8.
    int col = 2;
    for (const auto &[rotulo, w] : campos) {
        auto *l = new QLabel(rotulo, grupo);
        l->setBuddy(w);
        g->addWidget(l, 0, col++);
        g->addWidget(w, 0, col++);
    }
    g->addWidget(btnAdi_Titulo, 0, col);
    btnTitAberto = botao(grupo, u"btnTitAberto"_s, u"Abertos Fornecedor"_s);
    g->addWidget(btnTitAberto, 1, col);
    // Listening to one radio button is enough: the two share a parent and exclude each other, so
    // choosing the supplier unchecks this one and fires the signal with false. btnTitAbertoClick
    // builds its window title from the caption set here.
    connect(rbDespesa, &QRadioButton::toggled, this, [this](bool despesa) {
        btnTitAberto->setText(despesa ? u"Abertos Despesa"_s : u"Abertos Fornecedor"_s);
    });
    connect(btnTitAberto, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnTitAbertoClick(); }); });
    edtVencto = campoTexto(grupo, u"edtVencto"_s, false);
    edtValor = campoTexto(grupo, u"edtValor"_s, false);
    edtCredor = campoTexto(grupo, u"edtCredor"_s, false);
    g->addWidget(new QLabel(u"Vencto"_s, grupo), 1, 0);
    g->addWidget(edtVencto, 1, 1);
    g->addWidget(new QLabel(u"Valor"_s, grupo), 1, 2);
    g->addWidget(edtValor, 1, 3);
    g->addWidget(new QLabel(u"Credor"_s, grupo), 1, 4);
    g->addWidget(edtCredor, 1, 5, 1, 3);
    static_cast<QVBoxLayout *>(layout())->addWidget(grupo);
    connect(btnAdi_Titulo, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAdi_TituloClick(); }); });
}

void TfrmBxTituloPg::montaPagamentos(QWidget *parent)
{
    auto *grupo = new QGroupBox(u"Forma de Pagamento"_s, parent);
    grupo->setObjectName(u"grpFormaPagto"_s);
    auto *v = new QVBoxLayout(grupo);
    auto *linha = new QHBoxLayout;
    dblcboxFormaPagto = new QComboBox(grupo);
    dblcboxFormaPagto->setObjectName(u"dblcboxFormaPagto"_s);
    dblcboxFormaPagto->setMinimumContentsLength(16);
    dbeValorRec = campoTexto(grupo, u"dbeValorRec"_s);
    dbeDataPagto = campoTexto(grupo, u"dbeDataPagto"_s);
    // The mask keeps the slashes in the text even when no digit was typed, so a blank field is not
    // an empty string. btnAdicionarClick therefore tests whether the text parses as a date, not
    // whether it is empty.
    dbeDataPagto->setInputMask(u"99/99/9999"_s);
    // The whole date stays readable when the window is squeezed into the assistant's page.
    dbeDataPagto->setMinimumWidth(dbeDataPagto->fontMetrics().horizontalAdvance(u"00/00/00000"_s) +
                                  16);
    dbeValorRec->setMinimumWidth(dbeValorRec->fontMetrics().horizontalAdvance(u"000.000,000"_s) +
                                 16);
    edtCheque = campoTexto(grupo, u"edtCheque"_s);
    edtCheque->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s),
                                                            edtCheque));
    edtCheque->setMaximumWidth(edtCheque->fontMetrics().horizontalAdvance(u"000000000"_s) + 16);
    // A cheque's line, read only for a cheque payment form.
    dbeCmc7 = campoTexto(grupo, u"dbeCmc7"_s, false);
    dbeCmc7->setMaxLength(45);
    const QList<std::pair<QString, QWidget *>> campos{{u"Forma"_s, dblcboxFormaPagto},
                                                      {u"Valor"_s, dbeValorRec},
                                                      {u"Data Pagto"_s, dbeDataPagto},
                                                      {u"Cheque"_s, edtCheque}};
    for (const auto &[rotulo, w] : campos) {
        auto *l = new QLabel(rotulo, grupo);
        l->setBuddy(w);
        linha->addWidget(l);
        linha->addWidget(w);
    }
    btnAdicionar = botao(grupo, u"btnAdicionar"_s, u"&Adicionar FPG"_s);
    btnExcluir = botao(grupo, u"btnExcluir"_s, u"&Excluir"_s);
    linha->addWidget(btnAdicionar);
    linha->addWidget(btnExcluir);
    v->addLayout(linha);
    dbgFormaPagto = grade(grupo, u"dbgFormaPagto"_s, dm_.cds_Exibir_Rec_Parc,
                          {{"Descricao", "Forma Pagto"},
                           {"Valor_Pago", "Vlr. Pago"},
                           {"Dt_Pagto", "Data Pagto"},
                           {"Dt_Movto", "Data Movto"},
                           {"Cheque_Id", "Cheque"}});
    v->addWidget(dbgFormaPagto);
    lblTotais = new QLabel(grupo);
    lblTotais->setObjectName(u"lblTotais"_s);
    v->addWidget(lblTotais);
    auto *rodape = new QHBoxLayout;
    auto *rotuloCmc7 = new QLabel(u"CMC7"_s, grupo);
    rotuloCmc7->setBuddy(dbeCmc7);
    rodape->addWidget(rotuloCmc7);
    rodape->addWidget(dbeCmc7, 1);
    btnConsChq = botao(grupo, u"btnConsChq"_s, u"Pesquisar Cheque"_s);
    btnCadChq = botao(grupo, u"btnCadChq"_s, u"Cadastrar Cheque"_s);
    rodape->addWidget(btnConsChq);
    rodape->addWidget(btnCadChq);
    v->addLayout(rodape);
    connect(btnConsChq, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnConsChqClick(); }); });
    connect(btnCadChq, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnCadChqClick(); }); });
    static_cast<QVBoxLayout *>(layout())->addWidget(grupo, 1);
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAdicionarClick(); }); });
    // Leaving the field or pressing Enter starts the cheque lookup. The line is thus handled
    // before the clerk goes on to add the payment.
    connect(dbeCmc7, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeCmc7Exit(); }); });
    connect(btnExcluir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnExcluirClick(); }); });
}

void TfrmBxTituloPg::montaCaixa(QWidget *parent)
{
    pnlIntegracaoCB = new QGroupBox(u"Integração Caixa e Bancos"_s, parent);
    pnlIntegracaoCB->setObjectName(u"pnlIntegracaoCB"_s);
    auto *g = new QGridLayout(pnlIntegracaoCB);
    cbbPortador = new QComboBox(pnlIntegracaoCB);
    cbbPortador->setObjectName(u"cbbPortador"_s);
    cbbPortadorCP = new QComboBox(pnlIntegracaoCB);
    cbbPortadorCP->setObjectName(u"cbbPortadorCP"_s);
    cbbConta = new QComboBox(pnlIntegracaoCB);
    cbbConta->setObjectName(u"cbbConta"_s);
    edtHistorico = campoTexto(pnlIntegracaoCB, u"edtHistorico"_s);
    edtHistorico->setMaxLength(100);
    const QList<std::pair<QString, QWidget *>> campos{{u"Portador"_s, cbbPortador},
                                                      {u"Contra-partida"_s, cbbPortadorCP},
                                                      {u"Conta"_s, cbbConta},
                                                      {u"Histórico"_s, edtHistorico}};
    // Two pairs per row: i / 2 is the row and (i % 2) * 2 the label's column. "Histórico", with i
    // = 3, lands in row 1, label in column 2 and field in column 3. The password box below spans
    // the resulting four columns.
    for (int i = 0; i < campos.size(); ++i) {
        auto *l = new QLabel(campos[i].first, pnlIntegracaoCB);
        l->setBuddy(campos[i].second);
        g->addWidget(l, i / 2, (i % 2) * 2);
        g->addWidget(campos[i].second, i / 2, (i % 2) * 2 + 1);
    }
    pnlSenha = new QGroupBox(u"Senha do Portador"_s, pnlIntegracaoCB);
    pnlSenha->setObjectName(u"pnlSenha"_s);
    auto *s = new QHBoxLayout(pnlSenha);
    edtSenha = campoTexto(pnlSenha, u"edtSenha"_s);
    edtSenha->setEchoMode(QLineEdit::Password);
    s->addWidget(edtSenha);
    g->addWidget(pnlSenha, 2, 0, 1, 4);
    // Stays hidden until the check made by btnSalvarClick asks for a password.
    pnlSenha->hide();
    static_cast<QVBoxLayout *>(layout())->addWidget(pnlIntegracaoCB);
    // Enter in the password field saves again, now with the password filled in. In a cash entry's
    // call this is the way on, as geraBaixaCaixa disables the save button while the password is
    // awaited.
    connect(edtSenha, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { btnSalvarClick(); }); });
}

void TfrmBxTituloPg::montaBotoes(QWidget *parent)
{
    auto *linha = new QHBoxLayout;
    btnExcluirTitulo = botao(parent, u"btnExcluirTitulo"_s, u"Excluir Título"_s);
    btnIntegracaoCP = botao(parent, u"btnIntegracaoCP"_s, u"-"_s);
    btnSalvar = botao(parent, u"btnSalvar"_s, u"&Salvar"_s);
    btnCancelar = botao(parent, u"btnCancelar"_s, u"&Cancelar"_s);
    btnCancelarBaixa = botao(parent, u"btnCancelarBaixa"_s, u"Cancelar Baixa"_s);
    btnImp = botao(parent, u"btnImp"_s, u"Imprimir"_s);
    btnAjuda = botao(parent, u"btnAjuda"_s, u"Ajuda"_s);
    btnFechar = botao(parent, u"btnFechar"_s, u"&Fechar"_s);
    linha->addWidget(btnExcluirTitulo);
    linha->addWidget(btnIntegracaoCP);
    linha->addStretch(1);
    for (QPushButton *b : {btnSalvar, btnCancelar, btnCancelarBaixa, btnImp, btnAjuda, btnFechar})
        linha->addWidget(b);
    static_cast<QVBoxLayout *>(layout())->addLayout(linha);
    // The table pairs buttons with handlers of one signature, void and without arguments. A
    // handler added here gets the same guarded call as the others.
    const QList<std::pair<QPushButton *, void (TfrmBxTituloPg::*)()>> acoes{
        {btnExcluirTitulo, &TfrmBxTituloPg::btnExcluirTituloClick},
        {btnIntegracaoCP, &TfrmBxTituloPg::btnIntegracaoCPClick},
        {btnSalvar, &TfrmBxTituloPg::btnSalvarClick},
        {btnCancelar, &TfrmBxTituloPg::btnCancelarClick},
        {btnCancelarBaixa, &TfrmBxTituloPg::btnCancelarBaixaClick},
        {btnImp, &TfrmBxTituloPg::btnImpClick}};
    for (const auto &acao : acoes) {
        // Copied into a local because the lambda outlives the loop and its table; capturing `acao`
        // by reference would dangle.
        const auto metodo = acao.second;
        connect(acao.first, &QPushButton::clicked, this,
                [this, metodo] { ui::guarded([this, metodo] { (this->*metodo)(); }); });
    }
    connect(btnAjuda, &QPushButton::clicked, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

// Qt sends a key here when the focused child leaves it unused, so F1 works from the fields too.
// Other keys go on to the base class.
void TfrmBxTituloPg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        TfrmTemplateAjuda::ShowHelp(this);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmBxTituloPg::preencheListas()
{
    const int company = db::currentCompany();
    // A real payment form carries a list: code at 0, preferred holder at 1, cheque flag at 2. The
    // blank item carries a plain 0, which toList() turns into an empty list, so reading position
    // 0, 1 or 2 of it gives 0 or false, meaning "no form". Changing the order of the list means
    // changing the readers of these positions.
    dblcboxFormaPagto->addItem(QString(), 0);
    for (const FormaPagamentoCP &f : FormasPagamentoCP(db_, company))
        dblcboxFormaPagto->addItem(f.descricao,
                                   QVariantList{f.codFpg, f.portadorPreferido, f.cheque});
    treasury::TdmCaixaeBancos cx(db_);
    portadores_.clear();
    for (const treasury::PortadorCaixa &p : cx.PortadoresDoUsuario(company, user_))
        portadores_.append(
            {p.codPort,
             u"%1-%2"_s.arg(p.codPort, 3, 10, QChar(u'0')).arg(p.descricao.trimmed())});
    for (QComboBox *c : {cbbPortador, cbbPortadorCP}) {
        c->addItem(QString(), 0);
        for (const auto &[codigo, texto] : portadores_)
            c->addItem(texto, codigo);
    }
    // A payment form with a preferred holder offers only that holder (and the blank item).
    connect(dblcboxFormaPagto, &QComboBox::currentIndexChanged, this, [this] {
        const bool cheque = dblcboxFormaPagto->currentData().toList().value(2).toBool();
        dbeCmc7->setEnabled(cheque);
        // A CMC7 line left over from a cheque form would otherwise go along with the next payment,
        // since btnAdicionarClick sends the field's text even when it is disabled.
        if (!cheque)
            dbeCmc7->clear();
        const int preferido = dblcboxFormaPagto->currentData().toList().value(1).toInt();
        // Read before the list is cleared, so that the choice can be restored if it is still
        // offered. With holder 7 chosen and a form preferring 5, the new list holds the blank item
        // and 5, findData gives -1, and max turns that into index 0, the blank item.
        const QVariant atual = cbbPortador->currentData();
        const QSignalBlocker b(cbbPortador);
        cbbPortador->clear();
        cbbPortador->addItem(QString(), 0);
        for (const auto &[codigo, texto] : portadores_)
            if (preferido <= 0 || codigo == preferido)
                cbbPortador->addItem(texto, codigo);
        cbbPortador->setCurrentIndex(std::max(0, cbbPortador->findData(atual)));
    });
    cbbConta->addItem(QString(), QString());
    for (const auto &[codigo, descricao] : ContasDebitoCP(db_, company))
        cbbConta->addItem(codigo + u"-"_s + descricao, codigo);
    // Proposes the database server's date, so a workstation with a wrong clock does not put its
    // own date on the payment.
    dbeDataPagto->setText(db_.serverDateTime().date().toString(u"dd/MM/yyyy"_s));
}

// Slides the typing proxy between DBGrid1 and its dataset model, so it must run after grade() has
// set that model. MostraGradeResumida later casts the grid's model to GradeDigitavel and depends
// on this step. Proxy and delegate are children of the grid and are destroyed with it.
void TfrmBxTituloPg::preparaDigitacaoGrade()
{
    auto *proxy = new GradeDigitavel(DBGrid1);
    proxy->setSourceModel(DBGrid1->model());
    proxy->editavel = [this] { return gradeEditavel(); };
    proxy->digitado = [this](int linha, const QString &campo, const QString &texto) {
        DBGrid1Digitado(linha, campo, texto);
    };
    DBGrid1->setModel(proxy);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    const auto *fonte = static_cast<const db::DatasetModel *>(proxy->sourceModel());
    // The source's column number is valid for the view as well, because the proxy does not
    // rearrange columns.
    DBGrid1->setItemDelegateForColumn(fonte->columnOf(u"TIPOLIQ"_s),
                                      new TipoLiqDelegate(DBGrid1));
}

// A settled batch on display is for reading, and an empty work list has no row to type into. The
// grid asks this for each cell's flags, and DBGrid1Digitado asks again before it writes.
bool TfrmBxTituloPg::gradeEditavel() const
{
    return !sessao_->exibindoBaixa() && dm_.cds_TabTemp.RecordCount() > 0;
}

// Takes one typed cell from the grid to the work dataset. The text is converted and checked before
// the record is touched, so a refused value needs no undoing.
void TfrmBxTituloPg::DBGrid1Digitado(int linha, const QString &campo, const QString &texto)
{
    db::Dataset &t = dm_.cds_TabTemp;
    // Repeats the grid's own test because the call arrives through the event queue: between typing
    // and this point a row may have been removed or a settled batch shown.
    if (!gradeEditavel() || linha < 0 || linha >= t.RecordCount())
        return;
    QVariant valor;
    if (campo == u"DT_VENCTO_TRANSP"_s) {
        const auto data = lerDataBR(texto);
        // Blank and wrong are told apart. An empty date leaves `valor` null and so clears the
        // field, while "31/02/2024" is refused. In the amount branch an empty text counts as 0.0
        // instead.
        if (!texto.trimmed().isEmpty() && !data) {
            MensagemSistema(u"Data inválida"_s, u"I"_s);
            return;
        }
        if (data)
            valor = data->startOfDay();
    } else if (campo != u"TIPOLIQ"_s) {
        const auto v = ValorDigitado(texto);
        if (!texto.trimmed().isEmpty() && !v) {
            MensagemSistema(u"Valor inválido"_s, u"I"_s);
            return;
        }
        valor = v ? ArredondaValor(*v, 2) : 0.0;
    }
    // Grid row 0 is record 1.
    t.SetRecNo(linha + 1);
    t.Edit();
    try {
        if (campo == u"TIPOLIQ"_s)
            dm_.DefineTipoLiq(texto.trimmed());
        else
            t.FieldByName(campo).SetValue(valor);
        t.Post();
    } catch (...) {
        // A failed post must not leave the record in edit state, or later moves of the cursor
        // would start from a half-changed row. The error is passed on, and the guarded caller of
        // this method deals with it.
        t.Cancel();
        throw;
    }
    atualiza();
}

// Derives the state of buttons and totals from the session and the two datasets instead of
// tracking changes. A method that alters one of them has to call this at its end, or the buttons
// keep the old state.
void TfrmBxTituloPg::atualiza()
{
    const bool exibindo = sessao_->exibindoBaixa();
    const bool linhas = dm_.cds_TabTemp.RecordCount() > 0;
    const bool pagamentos = dm_.cds_Exibir_Rec_Parc.RecordCount() > 0;
    // Saving needs at least one title and one payment line, and a batch that is not yet settled.
    // With two titles and no payment the button stays off.
    btnSalvar->setEnabled(!exibindo && linhas && pagamentos);
    btnAdicionar->setEnabled(!exibindo && linhas);
    btnExcluir->setEnabled(!exibindo && pagamentos);
    btnExcluirTitulo->setEnabled(!exibindo && linhas);
    btnAdi_Titulo->setEnabled(!exibindo);
    btnTitAberto->setEnabled(!exibindo);
    btnImp->setVisible(exibindo);
    // The permission is looked up last, so the database is asked about it just when the other
    // conditions already hold. Inside the assistant's page and in a consultation the button stays
    // hidden whatever the permission.
    btnCancelarBaixa->setVisible(exibindo && !embutida && !consulta_ &&
                                 PodeCancelarBaixaPagar(db_, db::currentCompany(), user_));
    for (QWidget *w : std::initializer_list<QWidget *>{cbbPortador, cbbPortadorCP, cbbConta,
                                                       edtHistorico, rbFornecedor, rbDespesa})
        w->setEnabled(!exibindo);
    const TotaisBaixaPagar t = sessao_->Totais();
    // Opened from a cash entry to look: nothing more to do than read (and close).
    if (consulta_)
        for (QWidget *w : std::initializer_list<QWidget *>{
                 btnExcluir, btnCancelar, btnAdi_Titulo, btnAdicionar, btnSalvar, btnExcluirTitulo,
                 btnImp, btnTitAberto, btnConsChq, btnCadChq, btnIntegracaoCP, rbFornecedor,
                 rbDespesa, Etitulo, Etipo, edtParcela, dblcboxFormaPagto, dbeValorRec,
                 dbeDataPagto, edtCheque, dbeCmc7})
            w->setEnabled(false);
    lblTotais->setText(u"Docto.: %1   Juros: %2   Desconto: %3   Pago: %4   Pagamentos: %5"_s
                           .arg(dinheiro(t.documentos), dinheiro(t.juros), dinheiro(t.descontos),
                                dinheiro(t.pago), dinheiro(t.pagamentos)));
}

// Adds one title instalment to the settlement: find it, let the clerk choose if several creditors
// share the key, then include it. The early returns leave the typed key in place for correction;
// once inclusion has been tried, the title field is cleared for the next number, even after an
// error message.
void TfrmBxTituloPg::btnAdi_TituloClick()
{
    // "D" stands for expense and "F" for supplier, the same letters the open-titles window sends.
    const QString flag = rbDespesa->isChecked() ? u"D"_s : u"F"_s;
    if (Etitulo->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o Título"_s, u"I"_s);
        return;
    }
    if (edtParcela->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o valor da parcela"_s, u"I"_s);
        return;
    }
    QList<ParcelaLocalizadaCP> achadas;
    try {
        achadas = sessao_->LocalizaParcela(Etitulo->text().toInt(), Etipo->currentText(),
                                           edtParcela->text().toInt(), flag);
    } catch (const Error &e) {
        MensagemSistema(errorMessage(e), u"I"_s);
        return;
    }
    int escolhida = 0;
    if (achadas.size() > 1) {
        // Several creditors hold the number: the clerk picks one.
        escolhida = escolheParcela ? escolheParcela(achadas) : -1;
        // The chooser can be replaced, so its answer is range-checked. -1 means the clerk backed
        // out, and nothing changes.
        if (escolhida < 0 || escolhida >= achadas.size())
            return;
    }
    const ParcelaLocalizadaCP &p = achadas.at(escolhida);
    // Shown before the inclusion is tried, so the clerk sees which title a following question or
    // refusal is about.
    edtVencto->setText(p.dtVencto.toString(u"dd/MM/yyyy"_s));
    edtValor->setText(dinheiro(p.valor));
    edtCredor->setText(u"%1-%2"_s.arg(p.codForn).arg(p.nome));
    try {
        auto r = sessao_->IncluiParcela(p);
        // A forecast title takes two calls: the first comes back with a question, the second
        // carries the clerk's yes or no. The no is passed on as well, leaving its effect to the
        // session. The result of the second call replaces the first, so the test below sees the
        // final one.
        if (r == SessaoBaixaPagar::Inclusao::PerguntaPrevisao)
            r = sessao_->IncluiParcela(
                p, ConfirmacaoSistema(u"Titulo lançado como Previsão, deseja efetivá-lo para"
                                      " prosseguir com a baixa?"_s));
        if (r == SessaoBaixaPagar::Inclusao::MostraBaixa)
            exibeBaixa(sessao_->loteBaixa());
    } catch (const Error &e) {
        MensagemSistema(errorMessage(e), u"I"_s);
    }
    Etitulo->clear();
    Etitulo->setFocus();
    atualiza();
}

// Used when the clerk typed a title that is already settled. The warning depends on the right to
// reverse, since atualiza() offers the reversal button on the same permission. A consultation
// skips the warning and calls mostraBaixa directly.
void TfrmBxTituloPg::exibeBaixa(int lote)
{
    const bool direito = PodeCancelarBaixaPagar(db_, db::currentCompany(), user_);
    MensagemSistema(direito ? u"Título/Lote já baixado! ATENÇÃO, Certifique-se de que não irá"
                              " estornar Título / Lote incorretamente!"_s
                            : u"Título/Lote já baixado! Seu Usuário não possui permissão para"
                              " realizar o estorno da baixa."_s,
                    u"I"_s);
    mostraBaixa(lote);
}

void TfrmBxTituloPg::mostraBaixa(int lote)
{
    sessao_->ExibeBaixa(lote);
    // Valid after ExibeBaixa, which is why the batch is loaded first. A holder or account that its
    // list does not offer gives -1 from findData, which max turns into the blank item at index 0.
    const VinculoCaixaPagar &v = sessao_->Vinculo();
    cbbPortador->setCurrentIndex(std::max(0, cbbPortador->findData(v.portador)));
    cbbPortadorCP->setCurrentIndex(std::max(0, cbbPortadorCP->findData(v.contrapartida)));
    cbbConta->setCurrentIndex(std::max(0, cbbConta->findData(v.conta)));
    edtHistorico->setText(v.historico);
}

void TfrmBxTituloPg::btnExcluirTituloClick()
{
    // Without a selected row the last title goes: with three rows and no selection, index 2 is
    // removed. Indexes count from 0 here. The button is disabled while the list is empty.
    sessao_->RemoveParcela(linhaAtual(DBGrid1) >= 0 ? linhaAtual(DBGrid1)
                                                    : dm_.cds_TabTemp.RecordCount() - 1);
    atualiza();
}

// Adds one payment line. Amount, form and date are checked in that order, each with its own
// message, and the session then has the last word. After a refusal the fields keep their text.
void TfrmBxTituloPg::btnAdicionarClick()
{
    const std::optional<double> digitado = ValorDigitado(dbeValorRec->text());
    // Empty optional means that the text is not an amount. A typed zero passes here and is caught
    // further down by the test in cents.
    if (!digitado) {
        MensagemSistema(u"Informe o valor recebido"_s, u"I"_s);
        return;
    }
    const double valor = *digitado;
    // The blank item yields 0, as its data holds no list, and so counts as no form chosen.
    const int forma = dblcboxFormaPagto->currentData().toList().value(0).toInt();
    if (forma <= 0) {
        MensagemSistema(u"Informe  a forma de Pagamento"_s, u"I"_s);
        return;
    }
    const QDate data = QDate::fromString(dbeDataPagto->text(), u"dd/MM/yyyy"_s);
    if (!data.isValid()) {
        MensagemSistema(u"Informe a data de Pagamento"_s, u"I"_s);
        return;
    }
    if (EmCentavos(valor) == 0) {
        MensagemSistema(u"Informe o valor recebido."_s, u"I"_s);
        return;
    }
    try {
        // The single typed date serves as both payment and movement date. An empty cheque field
        // gives toInt() 0, so 0 stands for "no cheque".
        sessao_->IncluiPagamento({.codFpg = forma,
                                  .valorPago = valor,
                                  .dtPagto = data,
                                  .dtMovto = data,
                                  .cmc7 = dbeCmc7->text().trimmed(),
                                  .chequeId = edtCheque->text().toInt()});
    } catch (const Error &e) {
        MensagemSistema(errorMessage(e), u"I"_s);
        return;
    }
    // Form and date stay as they are, so a further payment of the same kind just needs its amount.
    dbeValorRec->clear();
    edtCheque->clear();
    dbeCmc7->clear();
    atualiza();
}

// Removes the selected payment line or, with none selected, the last one: two lines and no
// selection remove index 1.
void TfrmBxTituloPg::btnExcluirClick()
{
    if (dm_.cds_Exibir_Rec_Parc.RecordCount() == 0) {
        MensagemSistema(u"Não há títulos a serem excluído"_s, u"I"_s);
        return;
    }
    sessao_->RemovePagamento(linhaAtual(dbgFormaPagto) >= 0
                                 ? linhaAtual(dbgFormaPagto)
                                 : dm_.cds_Exibir_Rec_Parc.RecordCount() - 1);
    atualiza();
}

// Checks and writes the settlement. It may run twice for one batch: the first pass can stop to ask
// for the holder's password, and Enter in that field starts it again from the top with the
// password included. resultadoCaixa_ records the outcome for a cash entry's call.
void TfrmBxTituloPg::btnSalvarClick()
{
    if (sessao_->exibindoBaixa())
        return;
    VinculoCaixaPagar v;
    v.portador = cbbPortador->currentData().toInt();
    v.contrapartida = cbbPortadorCP->currentData().toInt();
    v.conta = cbbConta->currentData().toString();
    v.historico = edtHistorico->text();
    v.senha = edtSenha->text();
    // The link must be in the session before Verifica, which gets no other word of the holder or
    // the password.
    sessao_->DefineVinculo(v);
    const auto r = sessao_->Verifica(treasury::VerificacaoSenhasPortadorCaixa());
    // The session has its copy of the link by now, so the password does not linger on screen, and
    // a second try needs it typed again.
    edtSenha->clear();
    if (r.estado == SessaoBaixaPagar::Verificacao::PedeSenha) {
        // The password box lies inside this panel and would stay invisible if the clerk had folded
        // the panel away.
        pnlIntegracaoCB->show();
        pnlSenha->show();
        edtSenha->setFocus();
        // Just a cash entry's call is told that a password is pending. In the window's own use Tag
        // is 0 and the flag stays false.
        resultadoCaixa_.pedeSenha = Tag != 0;
        return;
    }
    pnlSenha->hide();
    if (r.estado == SessaoBaixaPagar::Verificacao::Recusada) {
        MensagemSistema(r.mensagem, u"I"_s);
        return;
    }
    int lote = 0;
    try {
        // Tag 1: the batch belongs to the caller's cash entry, with its holder, account and
        // history.
        if (Tag == 1)
            sessao_->DefineVinculo(sessao_->VinculoDoLancamento(SeqLanctoBaixa));
        resultadoCaixa_.baixa = sessao_->Grava();
        lote = resultadoCaixa_.baixa.lote;
    } catch (const Error &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
        // The lists are left alone after a failure, so the clerk can correct something and save
        // again.
        atualiza();
        return;
    }
    resultadoCaixa_.gravada = true;
    // Clears the flag that an earlier pass may have raised, so the result does not report both a
    // saved batch and a pending password.
    resultadoCaixa_.pedeSenha = false;
    MensagemSistema(MensagemBaixaGravada(), u"I"_s);
    if (Tag != 0) {
        btnCancelarClick();
        // Closing schedules the deletion instead of deleting at once. That is why geraBaixaCaixa
        // may still read resultadoCaixa_ after this method returns.
        close();
        return;
    }
    if (!embutida) {
        btnCancelarClick();
        return;
    }
    // Within the assistant's page the window stays open and shows the batch just written, now
    // locked by atualiza(). Standing alone, it was emptied above for the next settlement.
    sessao_->ExibeBaixa(lote);
    atualiza();
}

// Drops the settlement in progress and blanks the fields around it. Other handlers use it as their
// reset as well, after a save, after a reversal and before listing open titles, so whatever is
// added here happens in those cases too.
void TfrmBxTituloPg::btnCancelarClick()
{
    sessao_->Esvazia();
    edtVencto->clear();
    edtValor->clear();
    edtCredor->clear();
    edtSenha->clear();
    pnlSenha->hide();
    for (QComboBox *c : {cbbPortador, cbbPortadorCP, cbbConta})
        c->setCurrentIndex(0);
    edtHistorico->clear();
    Etitulo->setFocus();
    atualiza();
}

// Reverses the settled batch on display after a confirmation and a written reason. Answering no to
// the confirmation empties the window, whereas a missing reason or a failed reversal leaves the
// batch on screen.
void TfrmBxTituloPg::btnCancelarBaixaClick()
{
    db::Dataset &t = dm_.cds_TabTemp;
    if (!sessao_->exibindoBaixa() || t.RecordCount() == 0)
        return;
    if (!ConfirmacaoSistema(u"Cancela baixa ?"_s, u"N"_s)) {
        btnCancelarClick();
        return;
    }
    const QString justificativa = perguntaJustificativa ? perguntaJustificativa() : QString();
    // Repeats the dialog's minimum, because the function that asks can be replaced and an
    // abandoned dialog returns an empty text. Blanks at the ends do not count: 14 letters and
    // three spaces are refused, 15 letters pass.
    if (justificativa.trimmed().size() < 15) {
        MensagemSistema(u"Justificativa de Cancelamento(estorno) de baixa não informada. Processo"
                        " abortado!"_s,
                        u"I"_s);
        return;
    }
    // The reversal is addressed by the key of one title, read below from the current record, so
    // the cursor is first put on a known row.
    t.First();
    const UsuarioBaixaPagar u = usuarioAtual();
    try {
        CancelaBaixaPagar(db_, {.company = u.company,
                                .user = user_,
                                .usuario = u.nome,
                                .justificativa = justificativa,
                                .titulo = t.FieldByName(u"Titulo"_s).AsInteger(),
                                .tipo = t.FieldByName(u"Tipo"_s).AsString(),
                                .parcela = t.FieldByName(u"Parcela"_s).AsInteger(),
                                .codForn = t.FieldByName(u"Cod_Forn"_s).AsInteger()});
    } catch (const BaixaPagarNaoCancelada &e) {
        MensagemSistema(errorMessage(e), u"I"_s);
        return;
    } catch (const Error &e) {
        MensagemSistema(u"Falha de Segurança, contate o Suporte Técnico IMEDIATAMENTE!\n"_s +
                            errorMessage(e),
                        u"E"_s);
        return;
    }
    btnCancelarClick();
}

// Prints the settlement form of one title from the batch on display: the selected row or, with no
// selection, the first record.
void TfrmBxTituloPg::btnImpClick()
{
    db::Dataset &t = dm_.cds_TabTemp;
    if (!sessao_->exibindoBaixa() || t.RecordCount() == 0)
        return;
    const int linha = linhaAtual(DBGrid1);
    t.SetRecNo(linha >= 0 ? linha + 1 : 1);
    // Returns a reference to the live field, so the values have to be read while the chosen record
    // is still current, as the initialiser below does.
    const auto campo = [&t](const char16_t *nome) -> db::Field & {
        return t.FieldByName(QString::fromUtf16(nome));
    };
    const ChaveFichaLiquidacaoCP chave{.company = db::currentCompany(),
                                       .codFil = campo(u"Cod_Fil").AsInteger(),
                                       .titulo = campo(u"Titulo").AsInteger(),
                                       .tipo = campo(u"Tipo").AsString().trimmed(),
                                       .parcela = campo(u"Parcela").AsInteger(),
                                       .flag = campo(u"FornDesp").AsString().trimmed(),
                                       .codForn = campo(u"Cod_Forn").AsInteger()};
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    report::Document ficha;
    try {
        ficha = ImprimeFichaLiquidacaoCP(
            db_, chave, empresa.tradeName.isEmpty() ? empresa.corporateName : empresa.tradeName,
            db_.serverDateTime().date());
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao realizar pesquisa dos títulos baixados!\nMsg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        return;
    }
    report::ShowPreview(ficha, u"Ficha de Liquidação (Contas a Pagar)"_s, this);
}

void TfrmBxTituloPg::btnTitAbertoClick()
{
    // The open-titles window replaces the instalments in the session, so the current settlement is
    // dropped before it opens, along with the holder, account and history already chosen.
    btnCancelarClick();
    TfrmTituloAbertoFornecedor abertos(*sessao_, rbDespesa->isChecked(), this);
    // The caption follows the radio buttons, so the title reads ":: Títulos Abertos Fornecedor ::"
    // or ":: Títulos Abertos Despesa ::".
    abertos.setWindowTitle(u":: Títulos "_s + btnTitAberto->text().trimmed() + u" ::"_s);
    abertos.move(30, 30);
    abertos.exec();
    atualiza();
}

namespace {

// Opens a window known just by its registered class name, so this unit needs no include for it. It
// returns as soon as the window is shown and does not wait for it to close, so a caller cannot
// rely on a result.
void abreModal(const QString &classe, QWidget *dono)
{
    QWidget *w = CriaFormPorNome(classe);
    if (!w) {
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
        return;
    }
    // Setting the parent with the dialog flag makes the widget a window of its own and hides it.
    // Modality has to be set before show() to take effect, so show() comes last.
    w->setParent(dono, Qt::Dialog);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
}

} // namespace

void TfrmBxTituloPg::btnConsChqClick()
{
    // The chosen cheques come back as payment lines the session appends.
    treasury::TfrmConsChq escolha(db_, this);
    escolha.CodFormaPagamentoCheque = dblcboxFormaPagto->currentData().toList().value(0).toInt();
    // Called by the cheque window for a chosen line, so the totals behind it are refreshed as
    // lines arrive. Capturing `this` works because `escolha` is a local and ends before the method
    // does.
    escolha.IncluiLinha = [this](const treasury::LinhaPagamentoCheque &linha) {
        sessao_->IncluiPagamentoCheque(linha);
        atualiza();
    };
    // A replacement for the modal run: when set, it receives the prepared window and decides how
    // to drive it.
    if (mostraEscolhaCheques)
        mostraEscolhaCheques(escolha);
    else
        escolha.exec();
}

// Uses a typed or scanned CMC7 line to fill in the payment. An empty or disabled field passes
// without a check, and a line that ValidaCMC7 rejects keeps the focus in the field.
void TfrmBxTituloPg::dbeCmc7Exit()
{
    const QString linha = dbeCmc7->text();
    if (!dbeCmc7->isEnabled() || linha.trimmed().isEmpty())
        return;
    if (!ValidaCMC7(linha)) {
        dbeCmc7->setFocus();
        return;
    }
    std::optional<ChequeCMC7Pagar> cheque;
    try {
        cheque = sessao_->ConsultaChequeCMC7(linha);
    } catch (const Error &e) {
        MensagemSistema(errorMessage(e), u"I"_s);
        return;
    }
    // Three outcomes: no record at all asks whether to search or to register a cheque; a record
    // with an id fills number, amount and, if valid, the date; a record with id 0 changes no
    // field. The focus moves to the payment date in each of them.
    if (!cheque) {
        if (ConfirmacaoSistema(u"CMC7 não cadastrado.\r(Sim) Para pesquisar o cheque cadastrado\r"
                               "(Não) Para cadastrar o cheque"_s))
            btnConsChqClick();
        else
            btnCadChqClick();
    } else if (cheque->chequeId != 0) {
        edtCheque->setText(QString::number(cheque->chequeId));
        dbeValorRec->setText(dinheiro(cheque->valor));
        if (cheque->dataPagto.isValid())
            dbeDataPagto->setText(cheque->dataPagto.toString(u"dd/MM/yyyy"_s));
    }
    dbeDataPagto->setFocus();
}

void TfrmBxTituloPg::btnCadChqClick()
{
    abreModal(u"TfrmTs_Manutencao_Cheque"_s, this);
}

ResultadoCaixaPagar TfrmBxTituloPg::AtendeLancamentoCaixa(const ChamadaCaixaPagar &chamada)
{
    // Starts from a blank result, so an early return in geraBaixaCaixa reports "not saved" and not
    // the outcome of a previous call.
    resultadoCaixa_ = ResultadoCaixaPagar();
    if (chamada.modo == ChamadaCaixaPagar::Modo::Consulta) {
        apresentaConsulta(chamada.loteIntegracao);
        return resultadoCaixa_;
    }
    return geraBaixaCaixa(chamada);
}

void TfrmBxTituloPg::apresentaConsulta(int lote)
{
    // Set before atualiza(), which reads it to switch off the editing controls and hide the
    // reversal button.
    consulta_ = true;
    mostraBaixa(lote);
    atualiza();
}

// Leaves the list with two items, the blank one and the caller's, with the latter selected. The
// blank item keeps the data type its readers expect: text for the account list, a number for a
// holder list.
void TfrmBxTituloPg::reduzLista(QComboBox *lista, const QString &texto, const QVariant &codigo)
{
    const QSignalBlocker b(lista);
    lista->clear();
    lista->addItem(QString(), lista == cbbConta ? QVariant(QString()) : QVariant(0));
    lista->addItem(texto, codigo);
    lista->setCurrentIndex(1);
}

// Settles a title for a cash entry by filling the fields and pressing the buttons in code, so the
// same checks and messages apply as for a clerk. The handlers return nothing, so success is read
// from the row counts: a count that did not grow means that the step was refused and its message
// already shown.
ResultadoCaixaPagar TfrmBxTituloPg::geraBaixaCaixa(const ChamadaCaixaPagar &c)
{
    const int company = db::currentCompany();
    // 1 attaches the batch to an existing cash entry, whose link btnSalvarClick fetches; 2 takes
    // holder, account and history from the caller. Either value also makes a successful save close
    // the window.
    Tag = c.modo == ChamadaCaixaPagar::Modo::LancamentoExistente ? 1 : 2;
    SeqLanctoBaixa = c.SeqLanctoBaixa;
    (c.despesa ? rbDespesa : rbFornecedor)->setChecked(true);
    Etitulo->setText(QString::number(c.titulo));
    edtParcela->setText(u"1"_s);
    Etipo->clear();
    // The list is replaced by the caller's own type, so a type outside the four usual ones can be
    // selected too.
    Etipo->addItems({QString(), c.tipo.trimmed()});
    Etipo->setCurrentIndex(1);
    const int linhas = dm_.cds_TabTemp.RecordCount();
    btnAdi_TituloClick();
    // Not added: refused, or already settled and shown.
    if (dm_.cds_TabTemp.RecordCount() == linhas || sessao_->exibindoBaixa())
        return resultadoCaixa_;
    // Finds the item whose list starts with the wanted form code. A form not on offer gives index
    // 0, the blank item; btnAdicionarClick then refuses it, the payment count stays the same, and
    // the method returns unsaved.
    dblcboxFormaPagto->setCurrentIndex(std::max(0, [&] {
        for (int i = 0; i < dblcboxFormaPagto->count(); ++i)
            if (dblcboxFormaPagto->itemData(i).toList().value(0).toInt() == c.codFpg)
                return i;
        return 0;
    }()));
    dbeValorRec->setText(dinheiro(c.valorPago));
    dbeDataPagto->setText(c.dtPagto.toString(u"dd/MM/yyyy"_s));
    const int pagamentos = dm_.cds_Exibir_Rec_Parc.RecordCount();
    btnAdicionarClick();
    if (dm_.cds_Exibir_Rec_Parc.RecordCount() == pagamentos)
        return resultadoCaixa_;
    if (Tag == 2) {
        treasury::TdmCaixaeBancos cx(db_);
        const auto portador = cx.Portador(company, c.portador);
        // Has to follow the choice of payment form, whose handler rebuilds the holder list and
        // would discard this item. A holder that is not found still keeps its code: 7 without a
        // description shows as "007-".
        reduzLista(cbbPortador,
                   u"%1-%2"_s.arg(c.portador, 3, 10, QChar(u'0'))
                       .arg(portador ? portador->descricao.trimmed() : QString()),
                   c.portador);
        const auto conta = cx.Conta(company, c.conta.trimmed());
        reduzLista(cbbConta,
                   c.conta.trimmed() + u"-"_s + (conta ? conta->descricao.trimmed() : QString()),
                   c.conta.trimmed());
        edtHistorico->setText(c.historico);
        pnlIntegracaoCB->show();
        btnIntegracaoCP->setText(u"-"_s);
    }
    // May end in a saved batch, a refusal or a request for the password. After a save the window
    // has already been told to close, and what follows just reads the result.
    btnSalvarClick();
    if (resultadoCaixa_.pedeSenha)
        for (QWidget *w : std::initializer_list<QWidget *>{btnSalvar, btnCancelar, btnFechar})
            w->setEnabled(false);
    return resultadoCaixa_;
}

// Cuts the work grid down to five columns for a narrow place. The instalment column is moved from
// fourth to fifth position, behind the creditor's name, and the remaining nine of the fourteen are
// hidden.
void TfrmBxTituloPg::MostraGradeResumida()
{
    QHeaderView *h = DBGrid1->horizontalHeader();
    QAbstractItemModel *m = DBGrid1->model();
    int parcela = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == u"Parc."_s)
            parcela = c;
    // moveSection works with visual positions, which count from 0, so 4 is the fifth place. The
    // order becomes branch, title, type, creditor, instalment.
    if (parcela >= 0)
        h->moveSection(h->visualIndex(parcela), 4);
    for (int v = 0; v < h->count(); ++v)
        DBGrid1->setColumnHidden(h->logicalIndex(v), v >= 5);
    if (parcela >= 0) {
        // The title loses its full stop, so a second call no longer finds "Parc." and skips the
        // move; the column is already in place, and hiding the rest again changes nothing. The
        // cast relies on preparaDigitacaoGrade.
        static_cast<GradeDigitavel *>(m)->titulos.insert(parcela, u"Parc"_s);
        // The title changed in the proxy's own table without a signal from the model, so the
        // header has to be told to redraw it.
        h->headerDataChanged(Qt::Horizontal, parcela, parcela);
    }
}

// The caption decides the direction: "+" opens the panel and "-" folds it, and the caption then
// flips. Code that depends on the toggle must keep these two texts exact.
void TfrmBxTituloPg::btnIntegracaoCPClick()
{
    const bool mostra = btnIntegracaoCP->text() == u"+"_s;
    pnlIntegracaoCB->setVisible(mostra);
    btnIntegracaoCP->setText(mostra ? u"-"_s : u"+"_s);
}

} // namespace tarvo::payables
