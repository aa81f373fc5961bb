/*
 * Collects the filters of the sales positivation report, runs one of three database routines and
 * previews the result. FormShow fills the combos and then applies the report type, which decides
 * which filters are visible, enabled or renamed. Printing goes through actImprimirExecute to
 * imprime, which validates the input, reads the user's settings, and picks the routine, the page
 * layout and the header lines from the type and exhibition indexes. Those indexes are the shared
 * state of the form, so the order of the options must agree with the comparisons in the click
 * handlers and in imprime.
 */
#include "reports/ui/frm_positivacao_vendas.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/app/sql_filters.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "reports/report_forms.h"
#include "reports/ui/opcoes_relatorio.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// Delegates with the application context's connection; the other constructor accepts any database
// and does the building.
TfrmPositivacaoVendas::TfrmPositivacaoVendas(QWidget *parent)
    : TfrmPositivacaoVendas(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmPositivacaoVendas::TfrmPositivacaoVendas(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"frmPositivacaoVendas"_s, Caption(), u"UfrmPositivacaoVendas"_s,
                          parent)
{
    auto *grade = new QGridLayout(body());
    auto *form = new QFormLayout;
    // Each call creates the control and appends its row at once, so the order of the calls below
    // is the order on screen.
    const auto combo = [&](const QString &nome, const QString &rotulo) {
        auto *c = new QComboBox(body());
        c->setObjectName(nome);
        c->setMinimumWidth(260);
        form->addRow(rotulo, c);
        return c;
    };
    const auto checks = [&](const QString &nome, const QString &rotulo) {
        auto *c = new TRyCheckCombo(body());
        c->setObjectName(nome);
        // The checked items come back from text() joined by this comma, and imprime passes that
        // text to the filter builders.
        c->setDelimiter(u","_s);
        c->setMinimumWidth(260);
        form->addRow(rotulo, c);
        return c;
    };
    cbbFilial = combo(u"cbbFilial"_s, u"Filial"_s);
    cxckhbxVendedor = checks(u"cxckhbxVendedor"_s, u"Vendedores"_s);
    cxckhbxFabricante = checks(u"cxckhbxFabricante"_s, u"Fabricante"_s);
    cbbTipoMovto = combo(u"cbbTipoMovto"_s, u"Tipo de Movimento"_s);
    cbbClasse = combo(u"cbbClasse"_s, u"Classe"_s);
    cbbCidade = combo(u"cbbCidade"_s, u"Cidade"_s);
    cbbAtividade = combo(u"cbbAtividade"_s, u"Atividade"_s);
    grade->addLayout(form, 0, 0, 3, 1);
    // The positions matter more than the words: 0 is analytic, 1 synthetic and 2 synthetic II
    // throughout this form.
    wwrdgTipo = new TOpcoesRelatorio(
        u"wwrdgTipo"_s, u"Tipo"_s, {u"Analítico"_s, u"Sintético"_s, u"Sintético II"_s}, 3, body());
    wwrdgTipoExibicao = new TOpcoesRelatorio(u"wwrdgTipoExibicao"_s, u"Exibição"_s,
                                             {u"Vendedor"_s, u"Atividade"_s}, 2, body());
    wwrdgPositivados =
        new TOpcoesRelatorio(u"wwrdgPositivados"_s, u"Clientes"_s,
                             {u"Positivados"_s, u"Não Positivados"_s, u"Ambos"_s}, 3, body());
    wwrdgTipoData = new TOpcoesRelatorio(u"wwrdgTipoData"_s, u"Tipo de Data"_s,
                                         {u"Pedido"_s, u"Entrega"_s}, 2, body());
    lblCliAtivos = new QLabel(u"Clientes Ativos"_s, body());
    lblCliAtivos->setObjectName(u"lblCliAtivos"_s);
    wwrdgCliAtivos = new TOpcoesRelatorio(u"wwrdgCliAtivos"_s, QString(),
                                          {u"Total"_s, u"Cadastrados no Período"_s}, 2, body());
    auto *direita = new QVBoxLayout;
    // The list type is spelled out because the elements mix option groups and a label, from which
    // the compiler could not deduce a common type.
    for (QWidget *w :
         std::initializer_list<QWidget *>{wwrdgTipo, wwrdgTipoExibicao, wwrdgPositivados,
                                          wwrdgTipoData, lblCliAtivos, wwrdgCliAtivos})
        direita->addWidget(w);
    grade->addLayout(direita, 0, 1, 3, 1);
    // The period group is not created here, only placed, so it must exist before this line; it
    // spans both columns under the filters and the options.
    grade->addWidget(grpPeriodo, 3, 0, 1, 2);
    connect(wwrdgTipo, &TOpcoesRelatorio::escolhida, this,
            [this] { ui::guarded([this] { wwrdgTipoClick(); }); });
    connect(wwrdgTipoExibicao, &TOpcoesRelatorio::escolhida, this,
            [this] { ui::guarded([this] { wwrdgTipoExibicaoClick(); }); });
}

QString TfrmPositivacaoVendas::Caption()
{
    return u":: Positivação de Vendas ::"_s;
}

// The lists are filled first, then given their starting selection, and the type is applied last
// because it resets combos that must already have items.
void TfrmPositivacaoVendas::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    const app::LookupScope scope = EscopoUsuario();
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    PreencheCheckComboVendedores(db_, scope, u"S"_s, u"A"_s, true, true, cxckhbxVendedor);
    MarcaSoPrimeiro(cxckhbxVendedor);
    PreencheCheckComboFabricantes(db_, scope, u"A"_s, true, true, cxckhbxFabricante);
    MarcaSoPrimeiro(cxckhbxFabricante);
    PreencheComboTiposMovimento(db_, scope, {}, true, true, cbbTipoMovto);
    PreencheComboClasses(db_, scope, true, cbbClasse);
    PreencheComboCidades(db_, scope, true, cbbCidade);
    PreencheComboAtividades(db_, scope, true, cbbAtividade);
    // An empty list gets -1, meaning no selection, instead of an index that does not exist.
    for (QComboBox *c : {cbbFilial, cbbTipoMovto, cbbClasse, cbbCidade, cbbAtividade})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    // The exhibition group is left out because wwrdgTipoClick sets it to 0 itself.
    for (TOpcoesRelatorio *o : {wwrdgTipo, wwrdgPositivados, wwrdgTipoData, wwrdgCliAtivos})
        o->setItemIndex(0);
    // Called directly so that captions, visibility and enabled states match type 0 whether or not
    // setting the index raised a signal.
    wwrdgTipoClick();
}

// Brings the dependent controls in line with the type. It also discards the exhibition, city and
// activity chosen before, so changing the type starts those three afresh.
void TfrmPositivacaoVendas::wwrdgTipoClick()
{
    const int tipo = wwrdgTipo->ItemIndex();
    // An index below 0, with nothing chosen, is treated here as analytic too.
    const bool analitico = tipo <= 0;
    // Hiding the group does not clear it: if "Cadastrados no Período" was picked under a synthetic
    // type, its index stays 1. For the analytic type imprime therefore sends 0 instead of reading
    // it.
    lblCliAtivos->setVisible(!analitico);
    wwrdgCliAtivos->setVisible(!analitico);
    wwrdgPositivados->setTitle(analitico ? u"Clientes"_s : u"Vendedores"_s);
    wwrdgTipoExibicao->setEnabled(!analitico);
    if (!analitico) {
        wwrdgTipoExibicao->setTitle(tipo == 1 ? u"Exibição - Sintético"_s
                                              : u"Exibição - Sintético II"_s);
        // The second option changes meaning with the type: index 1 is activity for type 1 and city
        // for type 2. The header text in imprime follows the same pairing.
        wwrdgTipoExibicao->opcao(1)->setText(tipo == 1 ? u"Atividade"_s : u"Cidade"_s);
    }
    {
        // Set by the type, not clicked.
        const QSignalBlocker quieto(wwrdgTipoExibicao);
        wwrdgTipoExibicao->setItemIndex(0);
    }
    // The selections return to the first item before the enabling below, so a combo that ends up
    // disabled does not keep showing an earlier choice.
    cbbCidade->setCurrentIndex(0);
    cbbAtividade->setCurrentIndex(0);
    // City belongs to type 2 and activity to type 1, so the analytic type leaves both disabled.
    cbbCidade->setEnabled(tipo == 2);
    cbbAtividade->setEnabled(tipo == 1);
}

void TfrmPositivacaoVendas::wwrdgTipoExibicaoClick()
{
    const int tipo = wwrdgTipo->ItemIndex();
    if (tipo == 2) {
        if (!cbbCidade->isEnabled())
            cbbCidade->setCurrentIndex(0);
    } else if (tipo == 1) {
        cbbAtividade->setEnabled(!cbbAtividade->isEnabled());
        if (!cbbAtividade->isEnabled())
            cbbAtividade->setCurrentIndex(0);
    } else {
        cbbCidade->setCurrentIndex(0);
        cbbAtividade->setCurrentIndex(0);
        cbbCidade->setEnabled(false);
        cbbAtividade->setEnabled(false);
    }
}

// The lambda hands its result out through impresso, which is assigned when imprime returns; if an
// exception cuts the call short it is still false.
bool TfrmPositivacaoVendas::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    return impresso;
}

// Returns false when a check refuses the input, and true once the preview has been shown. The
// checks come before the queries, so incomplete filters cost no report run.
bool TfrmPositivacaoVendas::imprime()
{
    // The qualified name calls that base version directly. An unqualified call would dispatch back
    // to this class's override, which calls imprime again without end.
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    // Blank text means nothing is checked; the message is followed by focus on the control that
    // needs an answer.
    if (cxckhbxVendedor->text().trimmed().isEmpty()) {
        MensagemSistema(u"Por favor, informe ao menos um vendedor."_s, u"I"_s);
        cxckhbxVendedor->setFocus();
        return false;
    }
    if (cxckhbxFabricante->text().trimmed().isEmpty()) {
        MensagemSistema(u"Por favor, informe ao menos um fabricante."_s, u"I"_s);
        cxckhbxFabricante->setFocus();
        return false;
    }
    if (!ValidaPeriodo())
        return false;
    const int empresa = db::currentCompany();
    const int usuario = EscopoUsuario().user;
    // The placeholders are filled in order, company first and then user. These two settings go to
    // the routines as the user's name display and supervisor view parameters.
    QSqlQuery u = db_.exec(u"SELECT TIPO_EXIBICAO, HABVISSUPER FROM TUSUARIOS"
                           " WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                           {empresa, usuario});
    const bool achado = u.next();
    // A user without a row gets 0 and an empty string, so the report still runs with those values.
    const int tipoNome = achado ? u.value(0).toInt() : 0;
    const QString visSup = achado ? u.value(1).toString().trimmed() : QString();
    // The filter text is built once because it serves twice: as a routine parameter and, in some
    // headers, as a printed line.
    const QString vendedores = TextoLista(app::MontaFiltroVendedores(cxckhbxVendedor->text()));
    const QString fabricantes = TextoLista(app::MontaFiltroFabricantes(cxckhbxFabricante->text()));
    const int tipo = wwrdgTipo->ItemIndex();
    const int exibicao = wwrdgTipoExibicao->ItemIndex();
    // Kept in a variable because for type 2 it both filters the rows and selects the layout.
    const int cidade = CodigoItem(cbbCidade->currentText());
    const QString periodo = TextoPeriodo(wwdtpIni->date(), wwdtpFim->date());
    const QString movimento = u"Tipo de Movimento: "_s + cbbTipoMovto->currentText().trimmed();
    CabecalhoPositivacaoVendas cab;
    // The issue time is requested through the report's connection, not taken from the local clock.
    cab.emissao = db::DataHoraServidor(db_);
    db::RowSet rows;
    LayoutPositivacao layout = LayoutPositivacao::Analitico;
    // Needs a group with an option chosen, since the index is used as it is; FormShow gives each
    // group a first choice.
    const auto opcao = [](TOpcoesRelatorio *o) {
        return o->opcao(o->ItemIndex())->text().trimmed();
    };
    // Type 2 has its own routine whatever the exhibition. Type 1 with exhibition 1 goes to the
    // activity routine. What remains, analytic or synthetic by seller, shares the last one.
    if (tipo == 2) {
        rows = SP_ERP_POSITIVACAO_VENDAS_SINTII(
            db_, {.PCOD_EMP = empresa,
                  .PCOD_DIV = CodigoItem(cbbFilial->currentText()),
                  .PCOD_VEND = vendedores,
                  .PCOD_FABRIC = fabricantes,
                  .PCOD_CIDADE = cidade,
                  .PTIPO_EXIB_REL = exibicao,
                  .PDT_INI = wwdtpIni->date(),
                  .PDT_FINAL = wwdtpFim->date(),
                  .PTIPO_DATA = wwrdgTipoData->ItemIndex(),
                  .PTIPO_MOVTO = CodigoItem(cbbTipoMovto->currentText()),
                  .PCLASSE = CodigoItem(cbbClasse->currentText()),
                  .PCLIATIVOS = wwrdgCliAtivos->ItemIndex(),
                  .PPOSITIVADOS = wwrdgPositivados->ItemIndex(),
                  .PTIPO_NOME = tipoNome,
                  .PHAB_VIS_SUP = visSup,
                  .PCOD_USER = usuario});
        using L = LayoutPositivacao;
        // Exhibition picks the seller or city family, and a city code other than 0 picks the
        // variant for a single city. With exhibition 1 and city 15 the result is
        // SintIICidadeCidade; with exhibition 0 and city 0 it is SintIIVendedor.
        layout = exibicao == 0 ? (cidade == 0 ? L::SintIIVendedor : L::SintIIVendedorCidade)
                               : (cidade == 0 ? L::SintIICidade : L::SintIICidadeCidade);
        cab.tipo =
            exibicao == 0 ? u"Tipo: Sintético II - Vendedor"_s : u"Tipo: Sintético II - Cidade"_s;
        // The "Vendedores" line prints the positivated choice, such as "Não Positivados", and not
        // the list of sellers.
        cab.linhas = {u"Filial: "_s + cbbFilial->currentText().trimmed(),
                      movimento,
                      u"Classe: "_s + cbbClasse->currentText().trimmed(),
                      u"Fabricante: "_s + fabricantes,
                      u"Vendedores: "_s + opcao(wwrdgPositivados),
                      u"Tipo Data: "_s + opcao(wwrdgTipoData),
                      u"Clientes Ativos: "_s + opcao(wwrdgCliAtivos),
                      periodo};
        // The city's name is taken from the first row, since this layout is used when one city was
        // asked for. The emptiness test comes first because a result without rows has no row 0 to
        // read.
        if (layout == L::SintIICidadeCidade && !rows.isEmpty())
            cab.linhas << u"Cidade: "_s + rows.value(0, u"CID_DESCRICAO"_s).toString();
    } else if (tipo == 1 && exibicao == 1) {
        rows = PRC_ERP_POSITIVACAO_VENDAS_ATIVIDADE(
            db_, {.PCOD_EMP = empresa,
                  .PCOD_DIV = CodigoItem(cbbFilial->currentText()),
                  .PCOD_VEND = vendedores,
                  .PCOD_FABRIC = fabricantes,
                  .PDT_INI = wwdtpIni->date(),
                  .PDT_FINAL = wwdtpFim->date(),
                  .PTIPO_DATA = wwrdgTipoData->ItemIndex(),
                  .PTIPO_MOVTO = CodigoItem(cbbTipoMovto->currentText()),
                  .PCLASSE = CodigoItem(cbbClasse->currentText()),
                  .PCLIATIVOS = wwrdgCliAtivos->ItemIndex(),
                  .PPOSITIVADOS = wwrdgPositivados->ItemIndex(),
                  .PATIVIDADE = CodigoItem(cbbAtividade->currentText()),
                  .PHAB_VIS_SUP = visSup,
                  .PCOD_USER = usuario});
        // This exhibition has a single layout, so no city or type test is needed.
        layout = LayoutPositivacao::SinteticoAtividade;
        cab.tipo = u"Tipo: Sintético      Exibição: Atividade"_s;
        // This header prints its own wording for the date type and active customers, chosen by
        // index: 1 prints "Data Entrega" where the option reads "Entrega". Here the sellers'
        // filter is printed as well, on the "Vendedor" line.
        cab.linhas = {u"Filial: "_s + cbbFilial->currentText().trimmed(),
                      u"Fabricante: "_s + fabricantes,
                      movimento,
                      u"Vendedor : "_s + vendedores,
                      u"Classe   : "_s + cbbClasse->currentText().trimmed(),
                      u"Vendedores : "_s + opcao(wwrdgPositivados),
                      u"Tipo de Data : "_s +
                          (wwrdgTipoData->ItemIndex() == 1 ? u"Data Entrega"_s : u"Data Pedido"_s),
                      u"Clientes Ativos : "_s +
                          (wwrdgCliAtivos->ItemIndex() == 1 ? u"Cadast. no Período"_s : u"Total"_s),
                      periodo};
    } else {
        // The seller routine reads no activity, whatever its combo shows.
        rows = SP_ERP_POSITIVACAO_VENDAS(db_,
                                         {.PCOD_EMP = empresa,
                                          .PCOD_DIV = CodigoItem(cbbFilial->currentText()),
                                          .PCOD_VEND = vendedores,
                                          .PCOD_FABRIC = fabricantes,
                                          .PDT_INI = wwdtpIni->date(),
                                          .PDT_FINAL = wwdtpFim->date(),
                                          .PTIPO = tipo,
                                          .PTIPO_DATA = wwrdgTipoData->ItemIndex(),
                                          .PTIPO_MOVTO = CodigoItem(cbbTipoMovto->currentText()),
                                          .PCLASSE = CodigoItem(cbbClasse->currentText()),
                                          .PCLIATIVOS = tipo == 0 ? 0 : wwrdgCliAtivos->ItemIndex(),
                                          .PPOSITIVADOS = wwrdgPositivados->ItemIndex(),
                                          .PTIPO_NOME = tipoNome,
                                          .PHAB_VIS_SUP = visSup,
                                          .PCOD_USER = usuario});
        // Type 1 reaches this branch only with an exhibition other than activity, so a nonzero
        // type here means the synthetic report by seller.
        layout = tipo == 0 ? LayoutPositivacao::Analitico : LayoutPositivacao::SinteticoVendedor;
        cab.tipo = tipo == 0 ? u"Tipo: Analítico"_s : u"Tipo: Sintético"_s;
        cab.linhas = {u"Filial    : "_s + cbbFilial->currentText(), u"Fabricante: "_s + fabricantes,
                      u"Período: "_s + periodo, movimento};
    }
    // An empty result is drawn and previewed like any other, so true says that the report was
    // shown, not that it has rows.
    report::ShowPreview(DesenhaPositivacao(rows, layout, cab), Caption(), this);
    return true;
}

} // namespace tarvo::reports
