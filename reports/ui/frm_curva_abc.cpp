/*
 * Collects the filters of an ABC ranking, keeps dependent filters consistent while the user
 * changes them, and prints the result. Branch, department, section, location and subcategory form
 * a chain in which a change refills the levels below it, with enchendo_ keeping those refills from
 * starting further handlers. The ranking dimension lives in dimensao_ and, together with the
 * chosen order, decides which extra option box applies. A print validates the filters, gathers
 * them once in Argumentos, queries the total, puts it into the arguments and then runs the
 * ranking.
 */
#include "reports/ui/frm_curva_abc.h"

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

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

int usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

// An empty list ends with index -1, which codigo reports as 0.
void selecionaPrimeiro(QComboBox *c)
{
    c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

// Marks at most the number of entries that exist and leaves the marks of later entries alone.
void marcaPrimeiros(TRyCheckCombo *c, int quantos)
{
    for (int i = 0; i < std::min(quantos, c->itemCount()); ++i)
        c->setChecked(i, true);
}

} // namespace

TfrmCurvaABC::TfrmCurvaABC(QWidget *parent)
    : TfrmCurvaABC(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCurvaABC::TfrmCurvaABC(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"frmCurvaABC"_s, Caption(), u"UfrmCurvaABC"_s, parent)
{
    // The widgets must exist before liga connects to them. The spin box moves from 0 to its
    // minimum of 2 inside montaFiltros, before valueChanged is connected, so the matching format
    // has to be set by hand afterwards.
    montaFiltros();
    liga();
    formatoPercentual_ = FormatoPercentualABC(2);
}

QString TfrmCurvaABC::Caption()
{
    return u":: Curva ABC ::"_s;
}

void TfrmCurvaABC::montaFiltros()
{
    auto *grade = new QGridLayout(body());
    auto *form = new QFormLayout;
    const auto lista = [this](const QString &nome) {
        auto *c = new QComboBox(body());
        c->setObjectName(nome);
        c->setMinimumContentsLength(28);
        return c;
    };
    const auto checks = [this](const QString &nome) {
        auto *c = new TRyCheckCombo(body());
        c->setObjectName(nome);
        c->setDelimiter(u","_s);
        return c;
    };
    cmbFilial = lista(u"cmbFilial"_s);
    cxckhbxVendedor = checks(u"cxckhbxVendedor"_s);
    cxckhbxTipoMovto = checks(u"cxckhbxTipoMovto"_s);
    cxckhbxClassificacao = checks(u"cxckhbxClassificacao"_s);
    cxckhbxFabricante = checks(u"cxckhbxFabricante"_s);
    cxckhbxClasse = checks(u"cxckhbxClasse"_s);
    cbbDepartamento = lista(u"cbbDepartamento"_s);
    cbbSecao = lista(u"cbbSecao"_s);
    cbbCategoriaLocal = lista(u"cbbCategoriaLocal"_s);
    cbbSubCategoria = lista(u"cbbSubCategoria"_s);
    form->addRow(u"Filial"_s, cmbFilial);
    form->addRow(u"Vendedor"_s, cxckhbxVendedor);
    form->addRow(u"Tipo de Movimento"_s, cxckhbxTipoMovto);
    form->addRow(u"Classificação"_s, cxckhbxClassificacao);
    form->addRow(u"Fabricante"_s, cxckhbxFabricante);
    form->addRow(u"Classe"_s, cxckhbxClasse);
    form->addRow(u"Departamento"_s, cbbDepartamento);
    form->addRow(u"Seção"_s, cbbSecao);
    form->addRow(u"Categoria/Local"_s, cbbCategoriaLocal);
    form->addRow(u"Sub-Categoria"_s, cbbSubCategoria);
    spnPerc = new QSpinBox(body());
    spnPerc->setObjectName(u"spnPerc"_s);
    spnPerc->setRange(2, 6);
    // Chosen by the arrows only, never typed.
    if (auto *texto = spnPerc->findChild<QLineEdit *>())
        texto->setReadOnly(true);
    form->addRow(u"Percentual - Casas Decimais"_s, spnPerc);
    grade->addLayout(form, 0, 0);
    grade->addWidget(grpPeriodo, 1, 0);

    auto *opcoes = new QVBoxLayout;
    // The caption order is a contract: liga casts the chosen index straight to DimensaoABC, and
    // regraOrdem treats Produto specially. Moving a caption without changing the enum would rank
    // by another dimension than the one shown.
    grpTipo = new TOpcoesRelatorio(u"grpTipo"_s, u"Tipo"_s,
                             {u"Produto"_s, u"Vendedores"_s, u"Clientes"_s, u"Fabricante"_s,
                              u"Classe"_s, u"Departamento"_s, u"Seção"_s, u"Categoria/Local"_s,
                              u"Sub-Categoria"_s, u"Classificação"_s},
                             2, body());
    // regraOrdem tests these positions by number, and Argumentos sends them plus one, so
    // "Quantidade" is index 1 here but PORDEM 2 in the queries.
    wwrdgOrdem = new TOpcoesRelatorio(u"wwrdgOrdem"_s, u"Ordem (Ênfase)"_s,
                                {u"Valor"_s, u"Quantidade"_s, u"Peso Líquido"_s,
                                 u"Rentabilidade"_s},
                                2, body());
    // "Valor para Exibição" and "Destaque - Quantidade" share one place.
    auto *lugar = new QVBoxLayout;
    wwrdgValorExibicao = new TOpcoesRelatorio(u"wwrdgValorExibicao"_s, u"Valor para Exibição"_s,
                                        {u"Valor Venda"_s, u"Valor Custo"_s, u"Desconto Cond."_s},
                                        3, body());
    wwrdgDestaqueQtd = new TOpcoesRelatorio(u"wwrdgDestaqueQtd"_s, u"Destaque - Quantidade"_s,
                                      {u"Unid.Venda"_s, u"P.E"_s, u"Fator Conv."_s}, 3, body());
    // regraOrdem brings this box up in place of the value box when products are ranked by
    // quantity.
    wwrdgDestaqueQtd->hide();
    lugar->addWidget(wwrdgValorExibicao);
    lugar->addWidget(wwrdgDestaqueQtd);
    // These captions run parallel to kCampos in imprime, which picks the column of the total by
    // the same position.
    wwrdgPercentual = new TOpcoesRelatorio(u"wwrdgPercentual"_s, u"Percentual por"_s,
                                     {u"R$"_s, u"Quantidade"_s, u"Peso Líquido"_s,
                                      u"Rentabilidade"_s},
                                     2, body());
    wwrdgTipoPesquisaData = new TOpcoesRelatorio(u"wwrdgTipoPesquisaData"_s,
                                           u"Tipo de Pesquisa - Data"_s,
                                           {u"Data do Pedido"_s, u"Data de Entrega"_s}, 2, body());
    opcoes->addWidget(grpTipo);
    opcoes->addWidget(wwrdgOrdem);
    opcoes->addLayout(lugar);
    opcoes->addWidget(wwrdgPercentual);
    opcoes->addWidget(wwrdgTipoPesquisaData);
    opcoes->addStretch(1);
    // Spans both rows of the grid, so the options stand beside the filters and the period
    // together.
    grade->addLayout(opcoes, 0, 1, 2, 1);
}

void TfrmCurvaABC::liga()
{
    // Refilling a combo also fires currentIndexChanged. The enchendo_ test lets only changes made
    // outside a refill start the cascade; without it each refill would trigger the handlers of the
    // lower levels in the middle of the work.
    connect(cmbFilial, &QComboBox::currentIndexChanged, this, [this] {
        if (!enchendo_)
            ui::guarded([this] { filialMudou(); });
    });
    connect(cbbDepartamento, &QComboBox::currentIndexChanged, this, [this] {
        if (!enchendo_)
            ui::guarded([this] { departamentoMudou(); });
    });
    connect(cbbSecao, &QComboBox::currentIndexChanged, this, [this] {
        if (!enchendo_)
            ui::guarded([this] { secaoMudou(); });
    });
    connect(cbbCategoriaLocal, &QComboBox::currentIndexChanged, this, [this] {
        if (!enchendo_)
            ui::guarded([this] { localMudou(); });
    });
    // dimensao_ must be updated first, because regraOrdem reads it and not the group's index.
    connect(grpTipo, &TOpcoesRelatorio::escolhida, this, [this](int i) {
        dimensao_ = DimensaoABC(i);
        regraOrdem();
    });
    // The frame itself keeps the dimension and only shows or hides the value box.
    connect(grpTipo, &TOpcoesRelatorio::clicada, this, [this] {
        wwrdgValorExibicao->setVisible(dimensao_ == DimensaoABC::Produto &&
                                       wwrdgOrdem->ItemIndex() == 0);
    });
    connect(wwrdgOrdem, &TOpcoesRelatorio::escolhida, this, [this] { regraOrdem(); });
    connect(wwrdgValorExibicao, &TOpcoesRelatorio::escolhida, this, [this] { valorExibicaoMudou(); });
    connect(spnPerc, &QSpinBox::valueChanged, this,
            [this](int casas) { formatoPercentual_ = FormatoPercentualABC(casas); });
}

// Returns 0 when nothing is selected, the same value the handlers treat as "no specific entry"
// when they decide whether the next level is enabled.
int TfrmCurvaABC::codigo(const QComboBox *lista) const
{
    return lista->currentIndex() < 0 ? 0 : CodigoItem(lista->currentText());
}

// Brings the form to its starting state: lists loaded, first entries chosen, only the top of the
// product hierarchy open, two decimals and the product dimension.
void TfrmCurvaABC::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuarioAtual());
    // Stays set until all combos have been filled and positioned, so none of the cascade handlers
    // runs during loading.
    enchendo_ = true;
    PreencheComboFiliais(db_, scope, true, cmbFilial);
    selecionaPrimeiro(cmbFilial);
    PreencheCheckComboVendedores(db_, scope, u"S"_s, u"A"_s, true, true, cxckhbxVendedor);
    app::TiposMovimentoFiltro saidas;
    saidas.tipo = u"S"_s;
    saidas.ativo = u"S"_s;
    PreencheCheckComboTiposMovimento(db_, scope, saidas, false, true, cxckhbxTipoMovto);
    PreencheCheckComboClassesCliente(db_, scope, u"A"_s, true, true, cxckhbxClassificacao);
    PreencheCheckComboFabricantes(db_, scope, u"A"_s, true, true, cxckhbxFabricante);
    PreencheCheckComboClasses(db_, scope, u"A"_s, true, true, cxckhbxClasse);
    for (TRyCheckCombo *c : {cxckhbxVendedor, cxckhbxClassificacao, cxckhbxFabricante,
                             cxckhbxClasse})
        marcaPrimeiros(c, 1);
    // Movement types start with two entries marked, where the other check lists start with one; a
    // shorter list gets as many as it has.
    marcaPrimeiros(cxckhbxTipoMovto, 2);
    // Zero in place of a parent code means that no branch, department, section or location is
    // passed as a restriction yet.
    PreencheComboDepartamentos(db_, scope, 0, true, cbbDepartamento);
    PreencheComboSecoes(db_, scope, 0, 0, true, cbbSecao);
    PreencheComboLocais(db_, scope, 0, 0, 0, true, cbbCategoriaLocal);
    PreencheComboSubcategorias(db_, scope, 0, 0, 0, 0, true, cbbSubCategoria);
    for (QComboBox *c : {cbbDepartamento, cbbSecao, cbbCategoriaLocal, cbbSubCategoria})
        selecionaPrimeiro(c);
    enchendo_ = false;
    // The handlers that normally set these states were held back during loading, so the states are
    // set directly: each lower level stays closed until its parent has a code other than 0.
    cbbDepartamento->setEnabled(true);
    for (QComboBox *c : {cbbSecao, cbbCategoriaLocal, cbbSubCategoria})
        c->setEnabled(false);
    spnPerc->setValue(2);
    // setValue emits nothing when the value is already 2, so the format is assigned here instead
    // of relying on the signal.
    formatoPercentual_ = FormatoPercentualABC(2);
    grpTipo->setItemIndex(0);
    // Set directly, so that the field agrees with the group without depending on a signal from
    // setItemIndex.
    dimensao_ = DimensaoABC::Produto;
}

// Only the departments are loaded for the chosen branch. The three lower lists are loaded without
// parent codes and disabled, and departamentoMudou reloads them with the branch once a department
// is picked.
void TfrmCurvaABC::filialMudou()
{
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuarioAtual());
    enchendo_ = true;
    PreencheComboDepartamentos(db_, scope, codigo(cmbFilial), true, cbbDepartamento);
    PreencheComboSecoes(db_, scope, 0, 0, true, cbbSecao);
    PreencheComboLocais(db_, scope, 0, 0, 0, true, cbbCategoriaLocal);
    PreencheComboSubcategorias(db_, scope, 0, 0, 0, 0, true, cbbSubCategoria);
    for (QComboBox *c : {cbbDepartamento, cbbSecao, cbbCategoriaLocal, cbbSubCategoria})
        selecionaPrimeiro(c);
    enchendo_ = false;
    for (QComboBox *c : {cbbSecao, cbbCategoriaLocal, cbbSubCategoria})
        c->setEnabled(false);
}

// Refills the three levels below the department, working downwards because each list is loaded
// with the codes selected above it.
void TfrmCurvaABC::departamentoMudou()
{
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuarioAtual());
    const int filial = codigo(cmbFilial), depto = codigo(cbbDepartamento);
    enchendo_ = true;
    PreencheComboSecoes(db_, scope, filial, depto, true, cbbSecao);
    selecionaPrimeiro(cbbSecao);
    // Must be read after the refill and the new selection; read earlier, it would be the section
    // of the previous department and would filter the locations wrongly.
    const int secao = codigo(cbbSecao);
    PreencheComboLocais(db_, scope, filial, depto, secao, true, cbbCategoriaLocal);
    PreencheComboSubcategorias(db_, scope, filial, depto, secao, 0, true, cbbSubCategoria);
    selecionaPrimeiro(cbbCategoriaLocal);
    selecionaPrimeiro(cbbSubCategoria);
    enchendo_ = false;
    // Department 0 leaves the section closed, while any other code opens it. Location and
    // subcategory close in both cases, since the section has just gone back to its first entry.
    cbbSecao->setEnabled(depto != 0);
    cbbCategoriaLocal->setEnabled(false);
    cbbSubCategoria->setEnabled(false);
}

// The same cascade one level down: both lower lists are refilled, but only the location can open,
// and only for a section other than 0.
void TfrmCurvaABC::secaoMudou()
{
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuarioAtual());
    const int filial = codigo(cmbFilial), depto = codigo(cbbDepartamento),
              secao = codigo(cbbSecao);
    enchendo_ = true;
    PreencheComboLocais(db_, scope, filial, depto, secao, true, cbbCategoriaLocal);
    PreencheComboSubcategorias(db_, scope, filial, depto, secao, 0, true, cbbSubCategoria);
    selecionaPrimeiro(cbbCategoriaLocal);
    selecionaPrimeiro(cbbSubCategoria);
    enchendo_ = false;
    cbbCategoriaLocal->setEnabled(secao != 0);
    cbbSubCategoria->setEnabled(false);
}

// The last step of the chain, with the subcategory as the only list left to refill.
void TfrmCurvaABC::localMudou()
{
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuarioAtual());
    const int local = codigo(cbbCategoriaLocal);
    enchendo_ = true;
    PreencheComboSubcategorias(db_, scope, codigo(cmbFilial), codigo(cbbDepartamento),
                               codigo(cbbSecao), local, true, cbbSubCategoria);
    selecionaPrimeiro(cbbSubCategoria);
    enchendo_ = false;
    cbbSubCategoria->setEnabled(local != 0);
}

// Decides which of the two boxes sharing one place is shown. Products by "Valor" (index 0) show
// the value box, products by "Quantidade" (index 1) show the highlight box, and any other
// combination hides both. For example, going from products by quantity to products by weight hides
// the highlight box and sets it back to 0.
void TfrmCurvaABC::regraOrdem()
{
    const bool produtos = dimensao_ == DimensaoABC::Produto;
    const int ordem = wwrdgOrdem->ItemIndex();
    // The highlight box keeps its index on this path; Argumentos ignores it unless PORDEM is 2.
    if (ordem == 0 && produtos) {
        wwrdgValorExibicao->show();
        wwrdgDestaqueQtd->hide();
        return;
    }
    // Returning to "Valor Venda" before hiding keeps an invisible choice such as "Desconto Cond."
    // from coming back when the box is shown again.
    wwrdgValorExibicao->setItemIndex(0);
    wwrdgValorExibicao->hide();
    const bool destaque = ordem == 1 && produtos;
    wwrdgDestaqueQtd->setVisible(destaque);
    if (!destaque)
        wwrdgDestaqueQtd->setItemIndex(0);
}

// "Desconto Cond." (index 2) allows only a percentage by "R$", so that basis is selected and the
// group locked. Either of the other values unlocks it but does not restore the earlier basis.
void TfrmCurvaABC::valorExibicaoMudou()
{
    const bool desconto = wwrdgValorExibicao->ItemIndex() == 2;
    if (desconto)
        wwrdgPercentual->setItemIndex(0);
    wwrdgPercentual->setEnabled(!desconto);
}

// Reads the widgets and the database afresh at each call and changes nothing in the form. PVR_FAT
// is left for imprime, which knows it only after the total query.
CurvaABC_Args TfrmCurvaABC::Argumentos() const
{
    CurvaABC_Args a;
    a.PCOD_EMP = db::currentCompany();
    a.PCOD_FIL = codigo(cmbFilial);
    a.PDT_INI = wwdtpIni->date();
    a.PDT_FIM = wwdtpFim->date();
    a.PCOD_VEND = ListaParametroABC(app::MontaFiltroVendedores(cxckhbxVendedor->text()));
    // PORDEM and PTIPO count from 1 while PTIPO_DATA counts from 0: "Rentabilidade" at index 3 is
    // sent as 4, but "Data de Entrega" at index 1 stays 1.
    a.PORDEM = wwrdgOrdem->ItemIndex() + 1;
    a.PTIPO = wwrdgPercentual->ItemIndex() + 1;
    a.PTIPO_MOVTO =
        ListaParametroABC(app::MontaFiltroTiposMovimento(cxckhbxTipoMovto->text()));
    a.PDECIMAL = spnPerc->value();
    a.PTIPO_DATA = wwrdgTipoPesquisaData->ItemIndex();
    a.PFABRICANTE = ListaParametroABC(app::MontaFiltroFabricantes(cxckhbxFabricante->text()));
    a.PCLASSE = ListaParametroABC(app::MontaFiltroClasses(cxckhbxClasse->text()));
    a.PCLASSIFICACAO = ListaParametroABC(
        app::MontaFiltroClassificacoes(cxckhbxClassificacao->text()), true);
    a.PCOD_DEPTO = codigo(cbbDepartamento);
    a.PCOD_SECAO = codigo(cbbSecao);
    a.PCOD_CATEGORIA = codigo(cbbCategoriaLocal);
    a.PCOD_SUBCATEGORIA = codigo(cbbSubCategoria);
    // One row for the whole database.
    a.PCUSTOFILIAL =
        db_.scalar(u"SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO"_s).toString().trimmed();
    const bool produtos = dimensao_ == DimensaoABC::Produto;
    // isVisibleTo asks whether the box would show if the form did, so the result is also right
    // while the form itself is not on screen. isVisible would then be false and the choice would
    // be lost.
    a.PTIPO_VALOR = produtos && wwrdgValorExibicao->isVisibleTo(this)
                        ? wwrdgValorExibicao->ItemIndex()
                        : 0;
    a.PCOD_USER = usuarioAtual();
    a.PHAB_VIS_SUP = app::lookupScope(db_, a.PCOD_EMP, a.PCOD_USER).habVisSuper.trimmed();
    // The highlight applies only to products ranked by quantity, which is index 1 in the group and
    // therefore PORDEM 2.
    a.PTIPO_QTD = produtos && a.PORDEM == 2 ? wwrdgDestaqueQtd->ItemIndex() : 0;
    return a;
}

// Stays false if imprime refuses or does not finish, and the status is closed after the guarded
// call in both cases.
bool TfrmCurvaABC::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    FinalizaStatus();
    return impresso;
}

bool TfrmCurvaABC::imprime()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    // Gathers only what the check needs: the dates, whether each check list has a mark, the
    // dimension and three hierarchy codes. ConfereCurvaABC receives the period here, so there is
    // no separate ValidaPeriodo call.
    FiltrosCurvaABC f;
    f.dtIni = wwdtpIni->date();
    f.dtFim = wwdtpFim->date();
    f.tipoMovtoMarcado = !cxckhbxTipoMovto->checkedTexts().isEmpty();
    f.vendedorMarcado = !cxckhbxVendedor->checkedTexts().isEmpty();
    f.fabricanteMarcado = !cxckhbxFabricante->checkedTexts().isEmpty();
    f.classeMarcada = !cxckhbxClasse->checkedTexts().isEmpty();
    f.classificacaoMarcada = !cxckhbxClassificacao->checkedTexts().isEmpty();
    f.dimensao = dimensao_;
    f.COD_DEPTO = codigo(cbbDepartamento);
    f.COD_SECAO = codigo(cbbSecao);
    f.COD_LOCAL = codigo(cbbCategoriaLocal);
    const RecusaCurvaABC recusa = ConfereCurvaABC(f);
    // An empty message means that the filters were accepted.
    if (!recusa.mensagem.isEmpty()) {
        MensagemSistema(recusa.mensagem, u"I"_s);
        using C = CampoCurvaABC;
        // Links the refused field to its widget so the user lands on the filter to correct. A
        // field without an entry here still shows the message but moves no focus.
        const QList<std::pair<C, QWidget *>> focos = {
            {C::DataFinal, wwdtpFim},          {C::TipoMovimento, cxckhbxTipoMovto},
            {C::Vendedor, cxckhbxVendedor},    {C::Fabricante, cxckhbxFabricante},
            {C::Classe, cxckhbxClasse},        {C::Classificacao, cxckhbxClassificacao},
            {C::Departamento, cbbDepartamento}, {C::Secao, cbbSecao},
            {C::CategoriaLocal, cbbCategoriaLocal}};
        for (const auto &[campo, w] : focos)
            if (campo == recusa.campo)
                w->setFocus();
        return false;
    }
    // Taken once and used for both queries and the heading, so the total, the rows and the printed
    // filters describe the same selection.
    CurvaABC_Args a = Argumentos();
    // PTIPO has two meanings. In this call it is the dimension, and the percentage basis goes in
    // PPERC; in CurvaABC_Args PTIPO is the percentage basis itself.
    const db::RowSet total = SP_ERP_TOTAL_CURVA_ABC(
        db_, {.PCOD_EMP = a.PCOD_EMP, .PCOD_FIL = a.PCOD_FIL, .PDT_INI = a.PDT_INI,
              .PDT_FIM = a.PDT_FIM, .PCOD_VEND = a.PCOD_VEND, .PTIPO = int(dimensao_),
              .PPERC = a.PTIPO, .PTIPO_MOVTO = a.PTIPO_MOVTO, .PTIPO_DATA = a.PTIPO_DATA,
              .PFABRICANTE = a.PFABRICANTE, .PCLASSE = a.PCLASSE,
              .PCLASSIFICACAO = a.PCLASSIFICACAO, .PCOD_DEPTO = a.PCOD_DEPTO,
              .PCOD_SECAO = a.PCOD_SECAO, .PCOD_CATEGORIA = a.PCOD_CATEGORIA,
              .PCOD_SUBCATEGORIA = a.PCOD_SUBCATEGORIA, .PCUSTOFILIAL = a.PCUSTOFILIAL,
              .PTIPO_VALOR = a.PTIPO_VALOR, .PHAB_VIS_SUP = a.PHAB_VIS_SUP,
              .PCOD_USER = a.PCOD_USER});
    static const QStringList kCampos = {u"VR"_s, u"QT"_s, u"KG"_s, u"RENT"_s};
    // Picks the total on the percentage basis: PTIPO 3, "Peso Líquido", reads column KG at index
    // 2, and an index outside the list falls back to VR. This has to precede RankingCurvaABC,
    // which receives the total through the arguments.
    a.PVR_FAT = total.value(0, kCampos.value(a.PTIPO - 1, u"VR"_s)).toDouble();
    const db::RowSet rows = RankingCurvaABC(db_, dimensao_, a);
    CabecalhoCurvaABC cab;
    cab.dimensao = dimensao_;
    cab.filial = cmbFilial->currentText();
    // The heading passes the same filter text as Argumentos, here with a caption for the
    // unrestricted case.
    cab.classificacao = TextoFiltroABC(
        app::MontaFiltroClassificacoes(cxckhbxClassificacao->text()), u"000-TODAS"_s);
    cab.classe = TextoFiltroABC(app::MontaFiltroClasses(cxckhbxClasse->text()), u"000-TODOS"_s);
    cab.fabricante =
        TextoFiltroABC(app::MontaFiltroFabricantes(cxckhbxFabricante->text()), u"000-TODOS"_s);
    cab.vendedor =
        TextoFiltroABC(app::MontaFiltroVendedores(cxckhbxVendedor->text()), u"000-TODOS"_s);
    cab.departamento = cbbDepartamento->currentText();
    cab.secao = cbbSecao->currentText();
    cab.categoriaLocal = cbbCategoriaLocal->currentText();
    cab.subCategoria = cbbSubCategoria->currentText();
    cab.tipoMovimento = cxckhbxTipoMovto->text();
    cab.ordenadoPor = TextoOrdemABC(a.PORDEM, a.PTIPO_VALOR, dimensao_);
    cab.percentualPor = TextoPercentualABC(a.PTIPO, dimensao_);
    // The unit caption is filled under the same condition that lets PTIPO_QTD differ from 0; other
    // rankings leave it unset.
    if (dimensao_ == DimensaoABC::Produto && a.PORDEM == 2)
        cab.quantidade = wwrdgDestaqueQtd->opcao(a.PTIPO_QTD)->text();
    cab.porEntrega = a.PTIPO_DATA == 1;
    cab.dtIni = a.PDT_INI;
    cab.dtFim = a.PDT_FIM;
    cab.casasPercentual = a.PDECIMAL;
    cab.emissao = db::DataHoraServidor(db_);
    // True only for products ordered by value with "Desconto Cond." chosen, that is PORDEM 1 with
    // PTIPO_VALOR 2.
    cab.descontoCondicional =
        dimensao_ == DimensaoABC::Produto && a.PORDEM == 1 && a.PTIPO_VALOR == 2;
    report::ShowPreview(DesenhaCurvaABC(rows, cab), Caption(), this);
    return true;
}

} // namespace tarvo::reports
