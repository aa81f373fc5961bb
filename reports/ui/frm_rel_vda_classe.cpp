/*
 * Drives three sales reports from one form: by product class, by city and by manufacturer. grupo_,
 * fixed at construction, decides which filter widget montaFiltros creates, which list FormShow
 * loads and which query grupos runs; the two derived classes at the end supply just the group,
 * names and a title. One of cxckhbxCidade and dblckClasse exists and the other stays null, so code
 * must test the pointer or grupo_ before using either. imprime validates, fetches through grupos
 * and Argumentos, then draws.
 */
#include "reports/ui/frm_rel_vda_classe.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "reports/report_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// Asks the application context on each call and keeps no copy in the form, so the lists and the
// queries both use the user known at that moment.
int usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

} // namespace

TfrmRelVdaClasse::TfrmRelVdaClasse(QWidget *parent)
    : TfrmRelVdaClasse(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRelVdaClasse::TfrmRelVdaClasse(db::Database &db, QWidget *parent)
    : TfrmRelVdaClasse(db, GrupoVendas::Classe, u"frmRelVdaClasse"_s, Caption(),
                       u"UF_vdaclasse"_s, parent)
{
}

TfrmRelVdaClasse::TfrmRelVdaClasse(db::Database &db, GrupoVendas grupo, const QString &objectName,
                                   const QString &caption, const QString &unit, QWidget *parent)
    : TfrmRelatorioVendas(db, objectName, caption, unit, parent), grupo_(grupo)
{
    // montaFiltros reads grupo_, already set by the initialiser list, and creates cbbFilial, so
    // the connection has to come after it.
    montaFiltros();
    connect(cbbFilial, &QComboBox::currentIndexChanged, this, [this] { filialMudou(); });
}

QString TfrmRelVdaClasse::Caption()
{
    return u"::  Classe de Produtos ::"_s;
}

void TfrmRelVdaClasse::montaFiltros()
{
    auto *grade = new QGridLayout(body());
    auto *form = new QFormLayout;
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cxckhbxVendedor = new TRyCheckCombo(body());
    cxckhbxVendedor->setObjectName(u"cxckhbxVendedor"_s);
    // The delimiter becomes part of text(), which is handed to MontaFiltroVendedores; the city
    // list uses a semicolon and goes to MontaFiltroCidades. Changing a delimiter means checking
    // the function that receives the text.
    cxckhbxVendedor->setDelimiter(u","_s);
    cbbTipoMovto = new QComboBox(body());
    cbbTipoMovto->setObjectName(u"cbbTipoMovto"_s);
    form->addRow(u"Filial"_s, cbbFilial);
    form->addRow(u"Vendedor"_s, cxckhbxVendedor);
    form->addRow(u"Tipo de Movimento"_s, cbbTipoMovto);
    // Cities are ticked, several at a time, while a class or manufacturer is a single choice. This
    // branch decides which of the two pointers stays null for the life of the form.
    if (grupo_ == GrupoVendas::Cidade) {
        cxckhbxCidade = new TRyCheckCombo(body());
        cxckhbxCidade->setObjectName(u"cxckhbxCidade"_s);
        cxckhbxCidade->setDelimiter(u";"_s);
        lblClasse = new QLabel(u"Cidade"_s, body());
        form->addRow(lblClasse, cxckhbxCidade);
    } else {
        dblckClasse = new QComboBox(body());
        dblckClasse->setObjectName(u"dblckClasse"_s);
        lblClasse = new QLabel(grupo_ == GrupoVendas::Fabricante ? u"Fabricante"_s : u"Classe"_s,
                               body());
        form->addRow(lblClasse, dblckClasse);
    }
    for (QWidget *w : {static_cast<QWidget *>(cbbFilial), static_cast<QWidget *>(cbbTipoMovto)})
        w->setMinimumWidth(320);
    grade->addLayout(form, 0, 0, 1, 2);
    // Other methods rely on the item order of these three groups: index 1 means delivery date in
    // grupos, Analítico in imprime and Custo Médio in Custo.
    wwrdgTipoData = new TOpcoesRelatorio(u"wwrdgTipoData"_s, u"Tipo de Data"_s,
                                         {u"Data do Pedido"_s, u"Data de Entrega"_s}, 2, body());
    wwrdgRel = new TOpcoesRelatorio(u"wwrdgRel"_s, u"Relatório"_s,
                                    {u"Sintético"_s, u"Analítico"_s}, 2, body());
    wwrdgBaseCalculo = new TOpcoesRelatorio(u"wwrdgBaseCalculo"_s, u"Custo"_s,
                                            {u"Cadastro Produto"_s, u"Custo Médio"_s}, 2, body());
    auto *considerar = new QGroupBox(u"Considerar"_s, body());
    considerar->setObjectName(u"grpConsiderar"_s);
    auto *linha = new QHBoxLayout(considerar);
    chkBonificacao = new QCheckBox(u"Bonificações (=0)"_s, considerar);
    chkBonificacao->setObjectName(u"chkBonificacao"_s);
    chkDevolucao = new QCheckBox(u"Devoluções (<0)"_s, considerar);
    chkDevolucao->setObjectName(u"chkDevolucao"_s);
    linha->addWidget(chkBonificacao);
    linha->addWidget(chkDevolucao);
    grade->addWidget(wwrdgTipoData, 1, 0);
    grade->addWidget(wwrdgRel, 1, 1);
    grade->addWidget(wwrdgBaseCalculo, 2, 0);
    grade->addWidget(considerar, 2, 1);
    grade->addWidget(grpPeriodo, 3, 0, 1, 2);
    // Row 4 is empty and takes the spare height, which keeps the filters together at the top.
    grade->setRowStretch(4, 1);
}

void TfrmRelVdaClasse::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuarioAtual());
    {
        // Filling the combo changes its index, which would run filialMudou on a half-built list.
        // The blocker silences that until the end of this block.
        const QSignalBlocker calado(cbbFilial);
        PreencheComboFiliais(db_, scope, true, cbbFilial);
        cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    }
    PreencheCheckComboVendedores(db_, scope, u"S"_s, u"A"_s, true, true, cxckhbxVendedor);
    // imprime passes on whether any seller is ticked, so the first entry starts ticked when there
    // is one; the city list below is treated alike.
    if (cxckhbxVendedor->itemCount() > 0)
        cxckhbxVendedor->setChecked(0, true);
    app::TiposMovimentoFiltro vendas;
    vendas.tipo = u"S"_s;
    vendas.ativo = u"S"_s;
    vendas.habVenda = u"S"_s;
    PreencheComboTiposMovimento(db_, scope, vendas, true, true, cbbTipoMovto);
    cbbTipoMovto->setCurrentIndex(cbbTipoMovto->count() > 0 ? 0 : -1);
    if (cxckhbxCidade) {
        PreencheCheckComboCidades(db_, scope, u"A"_s, true, true, cxckhbxCidade);
        if (cxckhbxCidade->itemCount() > 0)
            cxckhbxCidade->setChecked(0, true);
    } else if (grupo_ == GrupoVendas::Fabricante) {
        PreencheComboFabricantes(db_, scope, false, dblckClasse);
        // Qt selects the first item added to an empty combo. Going back to -1 makes the report
        // start with every manufacturer, as the class combo does below.
        dblckClasse->setCurrentIndex(-1);
    } else {
        PreencheComboClasses(db_, scope, false, dblckClasse);
        dblckClasse->setCurrentIndex(-1);
    }
    // The signal was blocked while the branch was preset, so the cost choice is brought into line
    // by hand.
    filialMudou();
}

void TfrmRelVdaClasse::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+Del empties the lookup: every class (or manufacturer).
    if (dblckClasse && dblckClasse->hasFocus() && event->key() == Qt::Key_Delete &&
        event->modifiers().testFlag(Qt::ControlModifier)) {
        dblckClasse->setCurrentIndex(-1);
        return;
    }
    TfrmRelatorioVendas::keyPressEvent(event);
}

void TfrmRelVdaClasse::filialMudou()
{
    // The average cost is kept per branch.
    const bool todas = cbbFilial->currentIndex() < 0 || CodigoItem(cbbFilial->currentText()) == 0;
    if (todas)
        wwrdgBaseCalculo->setItemIndex(0);
    wwrdgBaseCalculo->setEnabled(!todas);
}

ModoCusto TfrmRelVdaClasse::Custo() const
{
    // The average cost needs the group enabled as well as index 1. isEnabled() is also false while
    // a parent widget is disabled, so locking the whole form during printing would change the cost
    // used.
    return ModoCustoVendas(wwrdgBaseCalculo->isEnabled() && wwrdgBaseCalculo->ItemIndex() == 1,
                           wwdtpIni->date(), wwdtpFim->date());
}

VendasGrupo_Args TfrmRelVdaClasse::Argumentos() const
{
    VendasGrupo_Args a;
    a.PCOD_EMP = db::currentCompany();
    const int filial = cbbFilial->currentIndex() < 0 ? 0 : CodigoItem(cbbFilial->currentText());
    // PCOD_FIL is optional and stays unset for all branches; grupos turns the missing value back
    // into 0 for the class query.
    if (filial != 0)
        a.PCOD_FIL = filial;
    if (cxckhbxCidade)
        a.PCOD_CID = TextoLista(app::MontaFiltroCidades(cxckhbxCidade->text()));
    // The manufacturer code comes from the item's data, not its text, and with nothing selected
    // PCOD_FAB keeps its default. A chosen class is not passed here but set in grupos.
    if (grupo_ == GrupoVendas::Fabricante && dblckClasse->currentIndex() >= 0)
        a.PCOD_FAB = dblckClasse->currentData().toInt();
    a.PCOD_VEND = TextoLista(app::MontaFiltroVendedores(cxckhbxVendedor->text()));
    a.PDT_INI = wwdtpIni->date();
    a.PDT_FIM = wwdtpFim->date();
    a.PBONIFICACAO = chkBonificacao->isChecked() ? u"S"_s : u"N"_s;
    a.PDEVOLUCAO = chkDevolucao->isChecked() ? u"S"_s : u"N"_s;
    a.PTIPO_MOVTO = cbbTipoMovto->currentIndex() < 0 ? 0 : CodigoItem(cbbTipoMovto->currentText());
    // The enum travels as its number, so renumbering ModoCusto would change what the queries
    // receive.
    a.PTIPO_CUSTO = int(Custo());
    a.PTIPO_DATA = wwrdgTipoData->ItemIndex();
    a.PCOD_USER = usuarioAtual();
    // Uses PCOD_EMP and PCOD_USER of the same structure, so both must be filled before this line.
    a.PHAB_VIS_SUP = app::lookupScope(db_, a.PCOD_EMP, a.PCOD_USER).habVisSuper.trimmed();
    return a;
}

bool TfrmRelVdaClasse::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    FinalizaStatus();
    return impresso;
}

// Hands back up to two row sets: the groups as the result and the products through the reference.
// City and manufacturer fill just one of them, products when analytic and groups otherwise. The
// class report returns its groups in both cases and adds the products when analytic.
db::RowSet TfrmRelVdaClasse::grupos(bool analitico, db::RowSet &produtos) const
{
    const VendasGrupo_Args a = Argumentos();
    if (grupo_ == GrupoVendas::Cidade) {
        if (analitico)
            produtos = SP_ERP_CONSVDACIDADE_DET(db_, a);
        return analitico ? db::RowSet() : SP_ERP_CONSVDACIDADE(db_, a);
    }
    if (grupo_ == GrupoVendas::Fabricante) {
        if (analitico)
            produtos = SP_ERP_CONSVDAFABRICANTE_DET(db_, a);
        return analitico ? db::RowSet() : SP_ERP_CONSVDAFABRICANTE(db_, a);
    }
    // The class query has its own parameter type. Period, user and movement type are copied from a
    // so that both structures agree, while the sellers go in without TextoLista and the cost stays
    // an enum.
    ParametrosVendasClasse p;
    p.COD_EMP = a.PCOD_EMP;
    p.COD_DIV = a.PCOD_FIL.value_or(0);
    p.vendedores = app::MontaFiltroVendedores(cxckhbxVendedor->text());
    p.TIPO_MOVTO = a.PTIPO_MOVTO;
    if (dblckClasse->currentIndex() >= 0)
        p.COD_CLASSE = dblckClasse->currentData().toInt();
    p.bonificacao = chkBonificacao->isChecked();
    p.devolucao = chkDevolucao->isChecked();
    p.custo = Custo();
    p.porEntrega = a.PTIPO_DATA == 1;
    p.dtIni = a.PDT_INI;
    p.dtFim = a.PDT_FIM;
    p.HABVISSUPER = a.PHAB_VIS_SUP;
    p.COD_USER = a.PCOD_USER;
    if (analitico)
        produtos = ConsultaVendasClasseProdutos(db_, p);
    return ConsultaVendasClasse(db_, p);
}

CabecalhoVendasGrupo TfrmRelVdaClasse::cabecalho() const
{
    // The seller list is shown as MontaFiltroVendedores builds it, and the time printed is the
    // database server's, not this computer's.
    return {cbbFilial->currentText(),
            TextoLista(app::MontaFiltroVendedores(cxckhbxVendedor->text())),
            cbbTipoMovto->currentText(),
            wwdtpIni->date(),
            wwdtpFim->date(),
            db::DataHoraServidor(db_)};
}

bool TfrmRelVdaClasse::imprime()
{
    // Sellers and cities are passed as plain yes or no. For a form without a city list the null
    // pointer gives false.
    const RecusaVendasGrupo recusa = ConfereVendasGrupo(
        grupo_, wwdtpIni->date(), wwdtpFim->date(), !cxckhbxVendedor->checkedTexts().isEmpty(),
        cxckhbxCidade && !cxckhbxCidade->checkedTexts().isEmpty());
    if (!recusa.mensagem.isEmpty()) {
        MensagemSistema(recusa.mensagem, u"I"_s);
        // Moves the focus to the refused field, with the seller list as the remaining case. The
        // cast gives the differing widget types a common one, which the conditional needs to
        // compile.
        QWidget *foco = recusa.campo == CampoVendasGrupo::DataInicial ? static_cast<QWidget *>(wwdtpIni)
                        : recusa.campo == CampoVendasGrupo::Cidade    ? cxckhbxCidade
                                                                      : cxckhbxVendedor;
        foco->setFocus();
        return false;
    }
    // Qualified so that the base check runs and not this class's own override, which would lead
    // back here.
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    stbPainel0->setText(u"Aguarde pesquisando informações..."_s);
    // The query blocks the event loop, so without an immediate repaint the waiting text would not
    // appear until the work was over.
    stbPrincipal->repaint();
    const bool analitico = wwrdgRel->ItemIndex() == 1;
    db::RowSet produtos;
    // Kept as a statement of its own because it fills produtos: inside the argument list below,
    // the order of evaluation would not be guaranteed.
    const db::RowSet g = grupos(analitico, produtos);
    // windowTitle() is used since Caption() would resolve to this class's static text here, even
    // when the object is a city or manufacturer form.
    report::ShowPreview(DesenhaVendasGrupo(grupo_, analitico, g, produtos, cabecalho()),
                        windowTitle(), this);
    return true;
}

TfrmRelVdaCidades::TfrmRelVdaCidades(QWidget *parent)
    : TfrmRelVdaCidades(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRelVdaCidades::TfrmRelVdaCidades(db::Database &db, QWidget *parent)
    : TfrmRelVdaClasse(db, GrupoVendas::Cidade, u"frmRelVdaCidades"_s, Caption(),
                       u"UF_frmRelVdacidades"_s, parent)
{
}

QString TfrmRelVdaCidades::Caption()
{
    return u":: Vendas por Cidades ::"_s;
}

TfrmRelVdaFabricante::TfrmRelVdaFabricante(QWidget *parent)
    : TfrmRelVdaFabricante(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRelVdaFabricante::TfrmRelVdaFabricante(db::Database &db, QWidget *parent)
    : TfrmRelVdaClasse(db, GrupoVendas::Fabricante, u"frmRelVdaFabricante"_s, Caption(),
                       u"UF_frmRelVdaFabricante"_s, parent)
{
}

QString TfrmRelVdaFabricante::Caption()
{
    return u":: Vendas por Fabricantes ::"_s;
}

} // namespace tarvo::reports
