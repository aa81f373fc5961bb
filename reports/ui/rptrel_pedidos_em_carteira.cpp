/*
 * Builds the filter form of a sales-order report, turns its widgets into the arguments of a
 * database routine and previews the rows that come back. The constructor creates and connects the
 * widgets, while FormShow fills the lists and sets the defaults, so it has to run before any
 * printing. Printing goes from actImprimirExecute to imprime, which checks the period and the
 * lists, takes Parametros, runs the routine picked by Layout and hands rows and header to the
 * preview. The supplier lookup does not block: its finished signal stores the choice in members,
 * and the next activation of this window copies them to the edits.
 */
#include "reports/ui/rptrel_pedidos_em_carteira.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/sql_filters.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "payables/ui/f_cons_forn.h"
#include "reports/report_forms.h"
#include "reports/ui/opcoes_relatorio.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QToolButton>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// The caller passes the object name and connects the click itself, since each filter is cleared in
// its own way. The parent widget owns the button.
QToolButton *botaoLimpar(QWidget *pai, const QString &nome)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(u"X"_s);
    b->setToolTip(u"Limpar Filtro"_s);
    return b;
}

} // namespace

// Uses the connection supplied by the application context; the other constructor takes any
// database and builds the same form.
TrptrelPedidosEmCarteira::TrptrelPedidosEmCarteira(QWidget *parent)
    : TrptrelPedidosEmCarteira(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Caption() is called before the base part of this object exists, which works because it is static
// and reads no member.
TrptrelPedidosEmCarteira::TrptrelPedidosEmCarteira(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"rptrelPedidosEmCarteira"_s, Caption(),
                          u"UrptrelPedidosEmCarteira"_s, parent)
{
    auto *grade = new QGridLayout(body());
    auto *form = new QFormLayout;
    // Adds one labelled row. With an extra widget the two share a horizontal layout in which the
    // stretch of 1 gives the spare width to the filter, so the clear button keeps its own size.
    const auto linha = [&](const QString &rotulo, QWidget *w, QWidget *extra = nullptr) {
        w->setMinimumWidth(300);
        if (!extra) {
            form->addRow(rotulo, w);
            return;
        }
        auto *h = new QHBoxLayout;
        h->addWidget(w, 1);
        h->addWidget(extra);
        form->addRow(rotulo, h);
    };
    const auto checks = [&](const QString &nome) {
        auto *c = new TRyCheckCombo(body());
        c->setObjectName(nome);
        // The filter builders later receive this combo's text(), so the delimiter is part of the
        // format they have to read.
        c->setDelimiter(u","_s);
        return c;
    };
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbVendedor = new QComboBox(body());
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    cxckhbxTipoMovto = checks(u"cxckhbxTipoMovto"_s);
    cxckhbxClasse = checks(u"cxckhbxClasse"_s);
    cxckhbxSituacao = checks(u"cxckhbxSituacao"_s);
    auto *limpaTipos = botaoLimpar(body(), u"btnLimpaTipoMovto"_s);
    auto *limpaClasses = botaoLimpar(body(), u"btnLimpaClasse"_s);
    linha(u"Filial"_s, cbbFilial);
    linha(u"Vendedor"_s, cbbVendedor);
    linha(u"Tipo de Movimento"_s, cxckhbxTipoMovto, limpaTipos);
    linha(u"Classe"_s, cxckhbxClasse, limpaClasses);
    linha(u"Situação dos Pedidos"_s, cxckhbxSituacao);
    edtCodForn = new QLineEdit(body());
    edtCodForn->setObjectName(u"edtCodForn"_s);
    // The pattern takes digits only and also matches nothing at all, because the supplier is
    // optional and the edit may stay blank.
    edtCodForn->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edtCodForn));
    edtCodForn->setMaximumWidth(80);
    // Nine digits give at most 999999999, which stays below the int limit of 2147483647 that
    // matters for toInt in Parametros.
    edtCodForn->setMaxLength(9);
    btnPesqForn = new QToolButton(body());
    btnPesqForn->setObjectName(u"btnPesqForn"_s);
    btnPesqForn->setText(u"..."_s);
    edtFantasia = new QLineEdit(body());
    edtFantasia->setObjectName(u"edtFantasia"_s);
    edtFantasia->setReadOnly(true);
    auto *limpaForn = botaoLimpar(body(), u"btnLimpaFornecedor"_s);
    auto *forn = new QHBoxLayout;
    forn->addWidget(edtCodForn);
    forn->addWidget(btnPesqForn);
    forn->addWidget(edtFantasia, 1);
    forn->addWidget(limpaForn);
    form->addRow(u"Fornecedor"_s, forn);
    grade->addLayout(form, 0, 0);
    grpPeriodo->setTitle(u"Período"_s);
    grade->addWidget(grpPeriodo, 1, 0);

    // The position of each caption is the value sent as PTIPODATA: 0 for the order date, 1 for the
    // delivery date. Reordering the captions changes the query.
    wwrdgTipoData = new TOpcoesRelatorio(u"wwrdgTipoData"_s, u"Tipo de Data"_s,
                                         {u"Data do Pedido"_s, u"Data de Entrega"_s}, 2, body());
    auto *bloqueados = new QGroupBox(u"Bloqueados"_s, body());
    auto *hb = new QHBoxLayout(bloqueados);
    chkBloqTipoMovto = new QCheckBox(u"Tipo Movto."_s, bloqueados);
    chkBloqTipoMovto->setObjectName(u"chkBloqTipoMovto"_s);
    chkBloqRegraCred = new QCheckBox(u"Regra Créd."_s, bloqueados);
    chkBloqRegraCred->setObjectName(u"chkBloqRegraCred"_s);
    hb->addWidget(chkBloqTipoMovto);
    hb->addWidget(chkBloqRegraCred);
    // Layout casts the chosen position straight to LayoutCarteira, so these five captions must
    // keep the order of that enum, from Analítico at 0 to Vendedor at 4.
    wwrdgTipo = new TOpcoesRelatorio(
        u"wwrdgTipo"_s, u"Tipo"_s,
        {u"Analítico"_s, u"Sintético"_s, u"Cidade"_s, u"Itinerário"_s, u"Vendedor"_s}, 3, body());
    // Here too the position is the argument: Qtd.Pedidos goes out as 0 and Rentabilidade as 3 in
    // PORDENACAO.
    wwrdgOrdenacao = new TOpcoesRelatorio(
        u"wwrdgOrdenacao"_s, u"Ordenação"_s,
        {u"Qtd.Pedidos"_s, u"Peso Liq."_s, u"Peso Bruto"_s, u"Rentabilidade"_s}, 2, body());
    wwrdgOrdem = new TOpcoesRelatorio(u"wwrdgOrdem"_s, QString(),
                                      {u"Crescente"_s, u"Decrescente"_s}, 2, body());
    auto *direita = new QVBoxLayout;
    // The list type is spelled out because the pointers have different classes, and a plain braced
    // list would not deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{wwrdgTipoData, bloqueados, wwrdgTipo,
                                                       wwrdgOrdenacao, wwrdgOrdem})
        direita->addWidget(w);
    direita->addStretch();
    // Starts at row 0, column 1 and spans two rows, so the options stand beside both the filters
    // and the period group.
    grade->addLayout(direita, 0, 1, 2, 1);

    connect(wwrdgTipo, &TOpcoesRelatorio::escolhida, this,
            [this] { ui::guarded([this] { wwrdgTipoClick(); }); });
    connect(edtCodForn, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtCodFornExit(); }); });
    connect(btnPesqForn, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqFornClick(); }); });
    // The clear handlers change widgets and run no query; unlike the connections above, they are
    // called outside ui::guarded.
    connect(limpaTipos, &QToolButton::clicked, this, [this] { LimpaTiposMovto(); });
    connect(limpaClasses, &QToolButton::clicked, this, [this] { LimpaClasses(); });
    connect(limpaForn, &QToolButton::clicked, this, [this] { LimpaFornecedor(); });
}

QString TrptrelPedidosEmCarteira::Caption()
{
    return u":: Pedidos em Carteira ::"_s;
}

// The lists are filled before the defaults are set, because LimpaTiposMovto and LimpaClasses tick
// entries by position and find nothing to tick in an empty combo.
void TrptrelPedidosEmCarteira::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    const app::LookupScope scope = EscopoUsuario();
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    PreencheComboVendedores(db_, scope, true, cbbVendedor);
    // Index 0 is valid only when the list has an entry; an empty list gets -1, which Qt takes as
    // no selection.
    for (QComboBox *c : {cbbFilial, cbbVendedor})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    app::TiposMovimentoFiltro saidas;
    saidas.tipo = u"S"_s;
    saidas.ativo = u"S"_s;
    PreencheCheckComboTiposMovimento(db_, scope, saidas, false, true, cxckhbxTipoMovto);
    PreencheCheckComboClasses(db_, scope, u"A"_s, true, true, cxckhbxClasse);
    CarregaStatusPedidos(false, true, false, true, false, false, cxckhbxSituacao);
    cxckhbxSituacao->selectAll();
    LimpaTiposMovto();
    LimpaClasses();
    wwrdgTipoData->setItemIndex(0);
    wwrdgTipo->setItemIndex(1);
    wwrdgOrdenacao->setItemIndex(0);
    wwrdgOrdem->setItemIndex(0);
    // Called directly so that the ordering groups match the default without relying on a signal
    // from setItemIndex. The default index 1, Sintético, leaves both groups disabled.
    wwrdgTipoClick();
}

void TrptrelPedidosEmCarteira::wwrdgTipoClick()
{
    // Positions 2, 3 and 4 are Cidade, Itinerário and Vendedor. Parametros uses the same boundary
    // to decide whether the ordering is sent, so the two tests must change together.
    const bool resumo = wwrdgTipo->ItemIndex() >= 2;
    wwrdgOrdenacao->setEnabled(resumo);
    wwrdgOrdem->setEnabled(resumo);
}

// Goes back to the first two entries instead of none, because imprime refuses an empty selection.
// The count test covers short lists: with one entry only position 0 is ticked.
void TrptrelPedidosEmCarteira::LimpaTiposMovto()
{
    cxckhbxTipoMovto->unselectAll();
    for (int i = 0; i < 2 && i < cxckhbxTipoMovto->count(); ++i)
        cxckhbxTipoMovto->setChecked(i, true);
}

// The default is the first entry alone; an empty list is left without a tick.
void TrptrelPedidosEmCarteira::LimpaClasses()
{
    cxckhbxClasse->unselectAll();
    if (cxckhbxClasse->count() > 0)
        cxckhbxClasse->setChecked(0, true);
}

void TrptrelPedidosEmCarteira::LimpaFornecedor()
{
    edtCodForn->clear();
    edtFantasia->clear();
}

// A blank code is accepted without a query, since the supplier filter is optional.
bool TrptrelPedidosEmCarteira::edtCodFornExit()
{
    const QString codigo = edtCodForn->text().trimmed();
    if (codigo.isEmpty())
        return true;
    // The test below is on the optional and not on the text, so a supplier that exists with an
    // empty name still counts as found.
    const std::optional<QString> fantasia =
        app::FantasiaFornecedor(db_, db::currentCompany(), codigo.toLongLong());
    if (!fantasia) {
        MensagemSistema(u"Fornecedor não cadastrado"_s, u"I"_s);
        edtCodForn->setFocus();
        return false;
    }
    edtFantasia->setText(*fantasia);
    return true;
}

// show() returns at once, so nothing is known about the choice when this method ends; the finished
// handler picks it up later.
void TrptrelPedidosEmCarteira::btnPesqFornClick()
{
    auto *lookup = new payables::TF_consForn(db_, db::currentCompany(), this);
    lookup->setWindowFlag(Qt::Window);
    lookup->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog deletes itself after closing, so its result has to be copied into members here,
    // while the pointer is still valid. Passing this as context drops the connection if the form
    // is destroyed first.
    connect(lookup, &QDialog::finished, this, [this, lookup] {
        // Closing the lookup without a choice, or with code 0, leaves an earlier choice as it was.
        if (!payables::TF_consForn::FornecedorEscolhido() || lookup->CodigoEscolhido() == 0)
            return;
        escolhido_ = true;
        codigoEscolhido_ = lookup->CodigoEscolhido();
        // If no name is found, the code is still kept and the name becomes empty.
        fantasiaEscolhida_ =
            app::FantasiaFornecedor(db_, db::currentCompany(), codigoEscolhido_).value_or(QString());
    });
    lookup->move(10, 0);
    lookup->show();
}

void TrptrelPedidosEmCarteira::FormActivate()
{
    // The lookup's choice stays raised: each activation copies it again, as the menu form did.
    if (!escolhido_)
        return;
    edtCodForn->setText(QString::number(codigoEscolhido_));
    edtFantasia->setText(fantasiaEscolhida_);
}

// Qt sends ActivationChange when the window gains activation and also when it loses it. The
// isActiveWindow test keeps only the gain, which is when the user comes back from the lookup.
void TrptrelPedidosEmCarteira::changeEvent(QEvent *event)
{
    TfrmRelatorioVendas::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// The clamp keeps the cast inside the five layouts: -1, with nothing selected, becomes 0
// (Analítico), and 7 would become 4 (Vendedor).
LayoutCarteira TrptrelPedidosEmCarteira::Layout() const
{
    return static_cast<LayoutCarteira>(std::clamp(wwrdgTipo->ItemIndex(), 0, 4));
}

// Reads the widgets as they stand and checks nothing; imprime makes its checks before calling it.
PedidosEmCarteiraResumoArgs TrptrelPedidosEmCarteira::Parametros() const
{
    PedidosEmCarteiraResumoArgs a;
    a.PCOD_EMP = db::currentCompany();
    a.PCOD_DIV = CodigoItem(cbbFilial->currentText());
    a.PDATA_INI = wwdtpIni->date();
    a.PDATA_FIM = wwdtpFim->date();
    a.PTIPODATA = wwrdgTipoData->ItemIndex();
    a.PVENDEDOR = CodigoItem(cbbVendedor->currentText());
    a.PTIPOMOVTO = TextoLista(app::MontaFiltroTiposMovimento(cxckhbxTipoMovto->text()));
    // toInt gives 0 for a blank edit, the value sent when no supplier is chosen.
    a.PFORNECEDOR = edtCodForn->text().trimmed().toInt();
    a.PCLASSE = TextoLista(app::MontaFiltroClasses(cxckhbxClasse->text()));
    const app::InListFilter situacoes = app::MontaFiltroSituacoes(cxckhbxSituacao->text());
    // The situations travel as one quoted, bracketed text: the values A and F would become
    // ('A','F'). With no value the result would be (), which imprime rules out by refusing an
    // empty list first.
    QStringList letras;
    for (const QVariant &v : situacoes.values)
        letras << u"'"_s + v.toString() + u"'"_s;
    a.PSITUACAO = u"("_s + letras.join(u","_s) + u")"_s;
    a.PBLOQ_REG_CRED = chkBloqRegraCred->isChecked() ? u"S"_s : u"N"_s;
    a.PBLOQ_TIPO_MOVTO = chkBloqTipoMovto->isChecked() ? u"S"_s : u"N"_s;
    // Only the three summaries set the ordering and the cost flag; for the other two layouts these
    // fields keep the defaults of the struct.
    if (Layout() >= LayoutCarteira::Cidade) {
        a.PORDENACAO = wwrdgOrdenacao->ItemIndex();
        a.PTIPO_ORDEM = wwrdgOrdem->ItemIndex();
        QSqlQuery q = db_.exec(u"SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO"_s);
        // next() has to succeed before value(0) is read, and the && ensures that order. A table
        // without rows therefore gives N, as does anything other than S.
        a.PCUSTOFILIAL = q.next() && q.value(0).toString().trimmed() == u"S"_s ? u"S"_s : u"N"_s;
    }
    return a;
}

// impresso changes only when imprime returns, so a run that is cut short counts as not printed.
// FinalizaStatus stands outside the guarded call because the waiting text must go after a refusal
// as well as after a preview.
bool TrptrelPedidosEmCarteira::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    FinalizaStatus();
    repaint();
    return impresso;
}

bool TrptrelPedidosEmCarteira::imprime()
{
    if (!ConferePeriodo(wwdtpIni->date(), wwdtpFim->date()).isEmpty()) {
        MensagemSistema(u"Data final menor que inicial"_s, u"I"_s);
        return false;
    }
    // Ties each combo to the builder that Parametros uses for it and to its own message, so the
    // test covers the filter that is sent and not just the visible text.
    struct Lista {
        TRyCheckCombo *combo;
        app::InListFilter (*filtro)(const QString &);
        QString mensagem;
    };
    const Lista listas[] = {
        {cxckhbxTipoMovto, app::MontaFiltroTiposMovimento,
         u"Escolha pelo menos um tipo de movimento!"_s},
        {cxckhbxClasse, app::MontaFiltroClasses, u"Escolha pelo menos uma classe!"_s},
        {cxckhbxSituacao, app::MontaFiltroSituacoes,
         u"Escolha pelo menos uma situação de pedido!"_s}};
    // Stops at the first empty list in table order, so the user sees one message and the focus
    // lands on the combo to correct.
    for (const auto &[combo, filtro, mensagem] : listas)
        if (filtro(combo->text()).isEmpty()) {
            MensagemSistema(mensagem, u"I"_s);
            combo->setFocus();
            return false;
        }
    const PedidosEmCarteiraResumoArgs a = Parametros();
    stbPainel0->setText(u"Aguarde pesquisando ..."_s);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors form a stack in Qt, so each set needs one restore. The destructor does it
    // on return and also when a query throws.
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } volta;
    db::RowSet rows;
    switch (Layout()) {
    case LayoutCarteira::Analitico: {
        PRC_ERP_PEDIDOS_EM_CARTEIRA_ANALITICO_Args an;
        // Copies only the part that both argument types share; PTIPO_NOME is then filled
        // separately.
        static_cast<PedidosEmCarteiraArgs &>(an) = a;
        QSqlQuery u = db_.exec(
            u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
            {a.PCOD_EMP, EscopoUsuario().user});
        // A user without a row in TUSUARIOS gets 0.
        an.PTIPO_NOME = u.next() ? u.value(0).toInt() : 0;
        rows = PRC_ERP_PEDIDOS_EM_CARTEIRA_ANALITICO(db_, an);
        break;
    }
    case LayoutCarteira::Sintetico: rows = PRC_ERP_PEDIDOS_EM_CARTEIRA_SINTETICO(db_, a); break;
    case LayoutCarteira::Cidade: rows = PRC_ERP_PEDIDOS_EM_CARTEIRA_CIDADE(db_, a); break;
    case LayoutCarteira::Itinerario: rows = PRC_ERP_PEDIDOS_EM_CARTEIRA_ITINERARIO(db_, a); break;
    case LayoutCarteira::Vendedor: rows = PRC_ERP_PEDIDOS_EM_CARTEIRA_VENDEDOR(db_, a); break;
    }
    if (aoConsultar)
        aoConsultar(rows);
    const QString codigo = edtCodForn->text().trimmed();
    // The dates come from the arguments already sent, so the header names the period that was
    // queried. A supplier shows as code and name, for example 15 - ACME, and the issue time is
    // read from the database server.
    const CabecalhoCarteira cab{
        .filial = cbbFilial->currentText(),
        .vendedor = cbbVendedor->currentText(),
        .tiposMovto = cxckhbxTipoMovto->text(),
        .situacoes = cxckhbxSituacao->text(),
        .fornecedor =
            codigo.isEmpty() ? u"000-TODOS"_s : codigo + u" - "_s + edtFantasia->text(),
        .ini = a.PDATA_INI,
        .fim = a.PDATA_FIM,
        .emissao = db::DataHoraServidor(db_)};
    report::ShowPreview(DesenhaPedidosEmCarteira(rows, Layout(), cab), Caption(), this);
    return true;
}

} // namespace tarvo::reports
