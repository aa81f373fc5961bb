#include "invoicing/ui/frm_trat_fiscal.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/trat_fisc_register.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

struct Marcador {
    const char16_t *pagina; // object name of the page
    const char16_t *coluna;
    const char16_t *texto;
    bool invertido = false; // "Não utiliza texto complementar": checked stores "N"
};

const Marcador marcadores[] = {
    {u"tbsICMS", u"ATIVO", u"Ativo"},
    {u"tbsICMS", u"ICMS", u"Tributa Icms"},
    {u"tbsICMS", u"RED_BAS_CALC_FE", u"Red. BC. para Saída fora do Estado"},
    {u"tbsICMS", u"N_TRIB_OUTRAS_BCICMS", u"Desconsiderar Desp. Acess. na BC"},
    {u"tbsICMS", u"INCENTIVO_FISCAL", u"Aplicação de Incentivo Fiscal"},
    {u"tbsICMS", u"HAB_CRED_ATIVO_IMOB", u"Habilita Crédito de Ativo Imobilizado"},
    {u"tbsICMS", u"OCULTA_ICMS", u"Calcula mas não destaca"},
    {u"tbsICMS", u"ST_RED_BCICMS", u"Red.BC para cálculo da ST"},
    {u"tbsICMS", u"DESC_BASE_ICMS_ST", u"Considera desconto na BC da ST"},
    {u"tbsICMS", u"DESTACA_ST_INFCPL", u"Calcula e destaca em Inf. Cpl"},
    {u"tbsICMS", u"DESTACA_ST_ENTRADA_INFCPL", u"Calcula e destaca em Inf. Cpl e campos próprios"},
    {u"tbsICMS", u"ICMS_ST_VR_COMPRA",
     u"Utiliza Valor de Compra para obter Base de Cálculo Programa DOVOZI"},
    {u"tbsICMS", u"SUBTRAI_FCP_PROPRIO_FCP_ST",
     u"Subtrai valor de FCP do ICMS Próprio no cálculo do FCP ST"},
    {u"tbsICMS", u"RESSARCIMENTO_ST", u"Ressarcimento de ICMS ST"},
    {u"tbsICMS", u"IPI", u"Desconsidera ICMS ST"},
    {u"tbsICMS", u"ADD_VR_ICMS_DESONERADO_BC",
     u"Agrega valor do ICMS Desonerado a própria base para cálculo final"},
    {u"tbsPISCOFINS", u"IPI_BC_PISCOFINS", u"Considera IPI na BC (somente entradas)"},
    {u"tbsPISCOFINS", u"SUBTRAI_ICMS_BC_PIS_COFINS", u"Subtrai ICMS Próprio da BC (somente saída)"},
    {u"tbsPISCOFINS", u"BC_PIS_COFINS_DESPACESS",
     u"Considera. Desp. Acess. BC PIS e COFINS (somente saída)"},
    {u"tbsIPI", u"TRIB_IPI", u"Tributa IPI"},
    {u"tbsIPI", u"DESC_BASE_IPI", u"Considera valor do desconto na BC do IPI"},
    {u"tbsIPI", u"FRETE_BASE_IPI", u"Considera frete na BC do IPI"},
    {u"tbsIPI", u"DESTACA_IPI_INFCPL", u"Calcula e destaca em Inf. Cpl (Desp. Acessórias)"},
    {u"tbsIPI", u"DESTACA_IPI_DEVOL", u"Calcula e destaca em Inf. Cpl (IPI Devolvido)"},
    {u"tbsOutrosTributos", u"LEI_TRANSPARENCIA", u"Lei da Transparência"},
    {u"tbsOutrosTributos", u"TEXTO_COMP", u"Não utiliza texto complementar", true},
};

// List A of the PIS and COFINS situations.
const char16_t *const situacoes[] = {
    u"00-Não definido", u"01-Tributado pela alíquota", u"06-Não Tributado (alíquota zero)",
    u"07-Não Tributado (Isenta)", u"08-Não Tributado (Sem incidência)",
    u"09-Não Tributado (Suspensão)", u"49-Outras Operações de Saída",
    u"70-Oper.Aquisição s/ Direito Crédito", u"71-Oper.Aquisição com Isenção",
    u"72-Oper.Aquisição com Suspensão", u"73-Oper.Aquisição Alíq. Zero",
    u"74-Oper.Aquisição Sem Incidência", u"75-Oper.Aquisição Subst. Trib.",
    u"98-Outras Operações de Entrada", u"99-Outras Operações"};

QComboBox *comboSituacoes(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItem(QString(), QString());
    for (const char16_t *s : situacoes) {
        const QString t = QString::fromUtf16(s);
        c->addItem(t, t.left(2));
    }
    return c;
}

QComboBox *comboInteiros(QWidget *parent, const char *name,
                         std::initializer_list<std::pair<int, const char16_t *>> itens)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    for (const auto &[valor, texto] : itens)
        c->addItem(QString::fromUtf16(texto), valor);
    return c;
}


// The help texts of the three help buttons, line by line.
QString linhas(std::initializer_list<const char16_t *> l)
{
    QStringList out;
    for (const char16_t *t : l)
        out << QString::fromUtf16(t);
    return out.join(u'\n');
}

QString ajudaDesoneracao()
{
    const char16_t *traco = u"----------------------------------------------------------------------";
    return linhas({u"Define como será feito o cálculo da Desoneração do ICMS", u"", traco,
                   u"Com o parâmetro habilitado:", u"",
                   u"Para as CSTs 30, 40 ou 90* (*sem redução de BC):",
                   u"Valor do ICMS desonerado = (Preço na Nota Fiscal / (1 - Alíquota)) * Alíquota",
                   u"", u"Para as CSTs 20, 70 ou 90* (*com redução de BC):",
                   u"Valor do ICMS desonerado = Preço na Nota Fiscal * (1 - (Alíquota * (1 - "
                   u"Percentual de redução da BC))) / (1 - Alíquota) - Preço na Nota Fiscal",
                   u"", u"-> Não desconta o valor do ICMS desonerado do total da NF", u"", traco,
                   u"Com o parâmetro desabilitado:",
                   u"Para as CSTs 30, 40 ou 90* (*sem redução de BC):",
                   u"Valor do ICMS desonerado = (Preço na Nota Fiscal * Alíquota)", u"",
                   u"Para as CSTs 20, 70 ou 90* (*com redução de BC):",
                   u"Valor do ICMS desonerado = (Preço na Nota Fiscal * (1 - Percentual de "
                   u"redução da BC) * Alíquota",
                   u"", u"-> Desconta o valor do ICMS desonerado do total da NF"});
}

QString ajudaDifal()
{
    return linhas({u"Regras para cálculo DIFAL: ", u"", u"1 - Cálculo Padrão: ",
                   u"     ICMS da UF Destino - ICMS da UF Origem ", u"",
                   u"2 - Cálculo Modelo 1 (MG):",
                   u"     [ ((Base de Cálculo - ICMS da UF Origem) / (1 - Alíquota Interna) ] x ",
                   u"     Alíquota Interna - (Base de Cálculo x Alíquota Interestadual))", u"",
                   u"3 - Cálculo Modelo 2:", u"     ((Valor Total) / (1 - (pAliqInterna / 100)))",
                   u"", u"4 - Cálculo Modelo 3:",
                   u"     ((Vlr Total * Aliq Interna) - (Vlr Total * Aliq Interestadual)) / (1- "
                   u"(Aliq Interna"});
}

QString ajudaCodNat()
{
    return linhas({u"Código da natureza da operação/prestação, utilizado no arquivo SPED Fiscal.",
                   u"",
                   u"Seu registro principal é o 0400-Tabela de Natureza da Operação/Prestação e é "
                   u"referenciado no registro C170-Itens do Documento (Código 01, 1B, 04 e 55).",
                   u"", u"Caso não informado, será substituído pelo campo \"Código\" deste "
                   u"cadastro."});
}

} // namespace

TfrmTratFiscal::TfrmTratFiscal(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsTratFisc(&db)
{
    setObjectName(u"frmTratFiscal"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->setText(u"CFOP"_s);
    rdbOpc2->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    adodtsTratFisc.setSql(u"SELECT * FROM NF_TRAT_FISC WHERE COD_EMP = ? ORDER BY DESCRICAO"_s);
    adodtsTratFisc.setParams({db::currentCompany()});
    setDataset(&adodtsTratFisc);
    model()->setColumns({{u"COD_TRAT_FISC"_s, u"Código"_s},
                         {u"DESCRICAO"_s, u"Descrição"_s},
                         {u"COD_FISCAL"_s, u"CFOP"_s},
                         {u"ICMS"_s, u"Trib. ICMS"_s},
                         {u"TRIB_IPI"_s, u"Trib. IPI"_s},
                         {u"TRIB_PIS_COFINS"_s, u"Trib. PIS/COFINS"_s}});
    montaDetalhe();
    connect(rdbOpc1, &QRadioButton::toggled, this, [this](bool codigo) {
        if (codigo)
            ckbPorSemelhanca->setChecked(false);
    });
    connect(rdbOpc2, &QRadioButton::toggled, this, [this](bool descricao) {
        if (descricao)
            ckbPorSemelhanca->setChecked(true);
    });
    rebindAction(actNovo, &TfrmTratFiscal::actNovoExecute);
    rebindAction(actAlterar, &TfrmTratFiscal::actAlterarExecute);
    rebindAction(actSalvar, &TfrmTratFiscal::actSalvarExecute);
    rebindAction(actExcluir, &TfrmTratFiscal::actExcluirExecute);
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            PesquisaTratamentos(ckbTodosRegistros->isChecked());
        });
    });
}

TfrmTratFiscal::~TfrmTratFiscal()
{
    dbGridMain->setModel(nullptr);
}

QString TfrmTratFiscal::Caption()
{
    return u":: Tratamento Fiscal ::"_s;
}

QWidget *TfrmTratFiscal::montaPagina(const QString &name, const QString &caption)
{
    auto *page = new QWidget(pgcTributos);
    page->setObjectName(name);
    new QVBoxLayout(page);
    pgcTributos->addTab(page, caption);
    return page;
}

void TfrmTratFiscal::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *campos = new QFormLayout;
    edtCodigo = new QLineEdit(tbsDetalhe);
    edtCodigo->setObjectName(u"edtCodigo"_s);
    edtDescricao = new QLineEdit(tbsDetalhe);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setMaxLength(40);
    dblckCFOP = new QComboBox(tbsDetalhe);
    dblckCFOP->setObjectName(u"dblckCFOP"_s);
    campos->addRow(u"Código"_s, edtCodigo);
    campos->addRow(u"Descrição"_s, edtDescricao);
    campos->addRow(u"CFOP Padrão"_s, dblckCFOP);
    layout->addLayout(campos);

    pgcTributos = new QTabWidget(tbsDetalhe);
    pgcTributos->setObjectName(u"pgcTributos"_s);
    layout->addWidget(pgcTributos, 1);
    tbsICMS = montaPagina(u"tbsICMS"_s, u"ICMS"_s);
    tbsPISCOFINS = montaPagina(u"tbsPISCOFINS"_s, u"PIS/COFINS"_s);
    QWidget *tbsIPI = montaPagina(u"tbsIPI"_s, u"IPI"_s);
    QWidget *tbsOutros = montaPagina(u"tbsOutrosTributos"_s, u"Outros Tributos"_s);
    QWidget *tbsIntegracoes = montaPagina(u"tbsIntegracoes"_s, u"Integrações"_s);

    binder_ = new ui::DatasetEditorBinder(adodtsTratFisc, this);
    binder_->bindDisplay(edtCodigo, u"COD_TRAT_FISC"_s);
    binder_->bindText(edtDescricao, u"DESCRICAO"_s, true);
    binder_->bindCombo(dblckCFOP, u"COD_FISCAL"_s);

    // Two columns of check boxes on the ICMS page.
    auto *icms = new QGridLayout;
    qobject_cast<QVBoxLayout *>(tbsICMS->layout())->addLayout(icms);
    int naIcms = 0;
    for (const Marcador &m : marcadores) {
        const QString pagina = QString::fromUtf16(m.pagina);
        QWidget *page = pgcTributos->findChild<QWidget *>(pagina);
        auto *box = new QCheckBox(QString::fromUtf16(m.texto), page);
        box->setObjectName(u"dbcbox"_s + QString::fromUtf16(m.coluna));
        if (page == tbsICMS) {
            icms->addWidget(box, naIcms / 2, naIcms % 2);
            ++naIcms;
        } else {
            page->layout()->addWidget(box);
        }
        if (m.invertido)
            binder_->bindCheck(box, QString::fromUtf16(m.coluna), u"N"_s, u"S"_s);
        else
            binder_->bindCheck(box, QString::fromUtf16(m.coluna));
    }

    dbcboxTribPIS_COFINS = new QCheckBox(u"Tributa PIS/COFINS"_s, tbsPISCOFINS);
    dbcboxTribPIS_COFINS->setObjectName(u"dbcboxTribPIS_COFINS"_s);
    binder_->bindCheck(dbcboxTribPIS_COFINS, u"TRIB_PIS_COFINS"_s);
    auto *pis = new QFormLayout;
    dblckCSTPis = comboSituacoes(tbsPISCOFINS, "dblckCSTPis");
    dblckCSTCofins = comboSituacoes(tbsPISCOFINS, "dblckCSTCofins");
    lblCSTPis = new QLabel(u"CST PIS"_s, tbsPISCOFINS);
    lblCSTCofins = new QLabel(u"CST COFINS"_s, tbsPISCOFINS);
    pis->addRow(dbcboxTribPIS_COFINS);
    pis->addRow(lblCSTPis, dblckCSTPis);
    pis->addRow(lblCSTCofins, dblckCSTCofins);
    qobject_cast<QVBoxLayout *>(tbsPISCOFINS->layout())->insertLayout(0, pis);
    binder_->bindCombo(dblckCSTPis, u"CST_PIS"_s);
    binder_->bindCombo(dblckCSTCofins, u"CST_COFINS"_s);

    auto *outros = new QFormLayout;
    outros->addRow(u"Operação com consumidor final"_s,
                   comboInteiros(tbsOutros, "dblckIndFinal",
                                 {{0, u"0 - Normal"},
                                  {1, u"1 - Consumidor Final"},
                                  {2, u"2 - CNPJ Normal / CPF Consumidor Final"}}));
    outros->addRow(
        u"Operação presencial"_s,
        comboInteiros(tbsOutros, "dblckIndPres",
                      {{0, u"0 - Não se aplica (exemplo, NFe comple. ou de ajuste)"},
                       {1, u"1 - Operação presencial"},
                       {2, u"2 - Operação não presencial, pela Internet"},
                       {3, u"3 - Operação não presencial, Teleatendimento"},
                       {5, u"5 - Operação presencial, fora do estabelecimento"},
                       {9, u"9 - Operação não presencial, outros"}}));
    outros->addRow(u"Tipo de cálculo para o DIFAL"_s,
                   comboInteiros(tbsOutros, "dblckCalcDifal",
                                 {{1, u"1 - Cálculo Padrão"},
                                  {2, u"2 - Cálculo Modelo 1 (MG)"},
                                  {3, u"3 - Cálculo Modelo 2"},
                                  {4, u"4 - Cálculo Modelo 3"}}));
    qobject_cast<QVBoxLayout *>(tbsOutros->layout())->addLayout(outros);
    binder_->bindCombo(tbsOutros->findChild<QComboBox *>(u"dblckIndFinal"_s), u"IND_FINAL"_s);
    binder_->bindCombo(tbsOutros->findChild<QComboBox *>(u"dblckIndPres"_s), u"IND_PRES"_s);
    binder_->bindCombo(tbsOutros->findChild<QComboBox *>(u"dblckCalcDifal"_s), u"CALC_DIFAL"_s);

    auto *integracoes = new QFormLayout;
    auto *codNat = new QLineEdit(tbsIntegracoes);
    codNat->setObjectName(u"edtCodNat"_s);
    codNat->setMaxLength(10);
    integracoes->addRow(u"Código da natureza da operação/prestação"_s, codNat);
    qobject_cast<QVBoxLayout *>(tbsIntegracoes->layout())->addLayout(integracoes);
    binder_->bindText(codNat, u"COD_NAT"_s, true);
    const struct {
        const char *name;
        QWidget *page;
        QString (*texto)();
    } ajudas[] = {{"cxbtnAjudaDesoneracaoICMS", tbsICMS, ajudaDesoneracao},
                  {"cxbtnAjudaDifal", tbsOutros, ajudaDifal},
                  {"cxbtnAjudaCodNat", tbsIntegracoes, ajudaCodNat}};
    for (const auto &a : ajudas) {
        auto *botao = new QPushButton(u"Ajuda"_s, a.page);
        botao->setObjectName(QString::fromLatin1(a.name));
        a.page->layout()->addWidget(botao);
        const auto texto = a.texto;
        connect(botao, &QPushButton::clicked, this, [texto] { MensagemSistema(texto(), u"I"_s); });
    }
    for (QWidget *page : {tbsICMS, tbsPISCOFINS, tbsIPI, tbsOutros, tbsIntegracoes})
        qobject_cast<QVBoxLayout *>(page->layout())->addStretch(1);

    connect(dbcboxTribPIS_COFINS, &QCheckBox::toggled, this,
            [this] { dbcboxTribPIS_COFINSClick(); });
    connect(binder_, &ui::DatasetEditorBinder::fieldEdited, this, [this](const QString &f) {
        if (f == u"TRIB_PIS_COFINS"_s)
            dbcboxTribPIS_COFINSClick();
    });
}

void TfrmTratFiscal::dbcboxTribPIS_COFINSClick()
{
    const bool mostra = !dbcboxTribPIS_COFINS->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(dblckCSTPis), static_cast<QWidget *>(dblckCSTCofins),
                       static_cast<QWidget *>(lblCSTPis), static_cast<QWidget *>(lblCSTCofins)})
        w->setVisible(mostra);
}

void TfrmTratFiscal::FormShow()
{
    setRoutine(u"Nota Fiscal"_s, 1, 7);
    TfrmTempManut::FormShow();
    dblckCFOP->clear();
    dblckCFOP->addItem(QString(), QString());
    QSqlQuery q = adodtsTratFisc.database()->exec(
        u"SELECT COD_FISCAL, DESCRICAO FROM TCFO WHERE COD_EMP = ? ORDER BY COD_FISCAL"_s,
        {db::currentCompany()});
    while (q.next())
        dblckCFOP->addItem(q.value(0).toString().trimmed() + u" - "_s +
                               q.value(1).toString().trimmed(),
                           q.value(0).toString().trimmed());
    PesquisaTratamentos(false);
}

void TfrmTratFiscal::PesquisaTratamentos(bool todos)
{
    using O = OpcaoPesquisaTratFisc;
    const O opcao = rdbOpc1->isChecked() ? O::Codigo : rdbOpc2->isChecked() ? O::Descricao : O::CFOP;
    const ConsultaRegistro c = PesquisaTratamentosFiscais(
        db::currentCompany(), opcao, edtTxtPesquisa->text().trimmed().toUpper(),
        ckbPorSemelhanca->isChecked(), todos);
    adodtsTratFisc.Close();
    adodtsTratFisc.setSql(c.sql);
    adodtsTratFisc.setParams(c.params);
    adodtsTratFisc.Open();
    binder_->load();
    dbcboxTribPIS_COFINSClick();
}

QVariantMap TfrmTratFiscal::linhaAtual() const
{
    QVariantMap l;
    for (const QString &c : TabelaTratFisc().colunas)
        if (const db::Field *f = adodtsTratFisc.FindField(c))
            l.insert(c, f->Value());
    return l;
}

void TfrmTratFiscal::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    if (adodtsTratFisc.State() != db::DatasetState::Insert)
        return;
    const QVariantMap novo = NovoTratamentoFiscal(db::currentCompany());
    for (auto it = novo.constBegin(); it != novo.constEnd(); ++it)
        adodtsTratFisc.FieldByName(it.key()).SetValue(it.value());
    binder_->load();
    dbcboxTribPIS_COFINSClick();
    pgcTributos->setCurrentWidget(tbsICMS);
    edtDescricao->setFocus();
}

void TfrmTratFiscal::actAlterarExecute()
{
    TfrmTempManut::actAlterarExecute();
    pgcTributos->setCurrentWidget(tbsICMS);
    edtDescricao->setFocus();
}

void TfrmTratFiscal::voltaLista(int codigo)
{
    if (adodtsTratFisc.State() != db::DatasetState::Browse)
        adodtsTratFisc.Cancel();
    PesquisaTratamentos(ckbTodosRegistros->isChecked());
    if (codigo > 0)
        adodtsTratFisc.Locate(u"COD_TRAT_FISC"_s, codigo);
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    binder_->load();
}

void TfrmTratFiscal::actSalvarExecute()
{
    const db::DatasetState estado = adodtsTratFisc.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    const QVariantMap linha = linhaAtual();
    const RecusaRegistro recusa = ValidaTratamentoFiscal(linha);
    if (!recusa.vazia()) {
        MensagemSistema(recusa.mensagem, u"I"_s);
        if (recusa.pagina == u"tbsPISCOFINS"_s)
            pgcTributos->setCurrentWidget(tbsPISCOFINS);
        if (QWidget *w = binder_->editor(recusa.campo))
            w->setFocus();
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int codigo = GravaTratamentoFiscal(*adodtsTratFisc.database(), db::currentCompany(),
                                             linha, user.name);
    voltaLista(codigo);
    setStatus(u"Gravado"_s);
}

void TfrmTratFiscal::actExcluirExecute()
{
    if (!browseMode() || !adodtsTratFisc.Active() || adodtsTratFisc.IsEmpty())
        return;
    const int codigo = adodtsTratFisc.FieldByName(u"COD_TRAT_FISC"_s).Value().toInt();
    db::Database &db = *adodtsTratFisc.database();
    if (const QString recusa = RecusaExclusaoTratamentoFiscal(db, db::currentCompany(), codigo);
        !recusa.isEmpty()) {
        MensagemSistema(recusa, u"E"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ExcluiTratamentoFiscal(db, db::currentCompany(), codigo, user.name);
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

} // namespace tarvo::invoicing
