#include "receivables/ui/rptrel_credito.h"

#include "framework/app/address_lookups.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/relatorios_credito.h"
#include "receivables/ui/filtros_relatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

QComboBox *criaCombo(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

void primeiros(std::initializer_list<QComboBox *> combos)
{
    for (QComboBox *c : combos)
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

int tipoExibicao(db::Database &db)
{
    return db.scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                     " COD_USER = ?"_s,
                     {db::currentCompany(), UsuarioAtual()})
        .toInt();
}

} // namespace

// --- Punctuality rating.

TrptrelAssiduidade::TrptrelAssiduidade(QWidget *parent)
    : TrptrelAssiduidade(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TrptrelAssiduidade::TrptrelAssiduidade(db::Database &db, QWidget *parent)
    : RelatorioReceber(db, u"rptrelAssiduidade"_s, Caption(), u"UR_rptrelAssiduidade"_s, parent)
{
    auto *grid = new QGridLayout(body());
    cbbFilial = criaCombo(body(), u"cbbFilial"_s);
    cbbVendedor = criaCombo(body(), u"cbbVendedor"_s);
    cbbCondPagto = criaCombo(body(), u"cbbCondPagto"_s);
    auto *form = new QFormLayout;
    form->addRow(u"Filial"_s, cbbFilial);
    form->addRow(u"Vendedor"_s, cbbVendedor);
    form->addRow(u"Cond. Pagto"_s, cbbCondPagto);
    grid->addLayout(form, 0, 0, 1, 2);
    auto *ordenacao = new QGroupBox(u"Ordenação"_s, body());
    ordenacao->setObjectName(u"grpOrdenacao"_s);
    auto *ol = new QVBoxLayout(ordenacao);
    wwrdgOrdem = CriaGrupoEscolhas(ordenacao, u"wwrdgOrdem"_s, u"Tipo"_s,
                                   {u"Dias Máx. Atraso"_s, u"Maior Atraso(R$)"_s,
                                    u"Qtd. Tít. Pago Atraso"_s, u"Maior Antecipação"_s,
                                    u"Tít. Aberto"_s, u"Qtd. Tít. Inadimplentes"_s});
    // Six choices in two rows of three.
    if (auto *row = qobject_cast<QHBoxLayout *>(wwrdgOrdem->layout())) {
        auto *g = new QGridLayout;
        const QList<QRadioButton *> radios = wwrdgOrdem->findChildren<QRadioButton *>();
        for (int i = 0; i < radios.size(); ++i) {
            row->removeWidget(radios[i]);
            g->addWidget(radios[i], i / 3, i % 3);
        }
        row->addLayout(g);
    }
    wwrdgTipoOrdem = CriaGrupoEscolhas(ordenacao, u"wwrdgTipoOrdem"_s, QString(),
                                       {u"Decrescente"_s, u"Crescente"_s});
    ol->addWidget(wwrdgOrdem);
    ol->addWidget(wwrdgTipoOrdem);
    grid->addWidget(ordenacao, 1, 0, 1, 2);
    wwrdgAgrupamento = CriaGrupoEscolhas(body(), u"wwrdgAgrupamento"_s, u"Agrupamento"_s,
                                         {u"Geral"_s, u"Vendedor"_s});
    wwrdgClientes = CriaGrupoEscolhas(body(), u"wwrdgClientes"_s, u"Clientes"_s,
                                      {u"Ativos"_s, u"Inativos"_s, u"Ambos"_s});
    grid->addWidget(wwrdgAgrupamento, 2, 0);
    grid->addWidget(wwrdgClientes, 2, 1);
    wwdtpIni = CriaEditData(body(), u"wwdtpIni"_s);
    wwdtpFim = CriaEditData(body(), u"wwdtpFim"_s);
    wwdtpDataBase = CriaEditData(body(), u"wwdtpDataBase"_s);
    spDiasInadq = new QSpinBox(body());
    spDiasInadq->setObjectName(u"spDiasInadq"_s);
    spDiasInadq->setRange(0, 9999);
    spDiasInadq->setValue(30);
    spDiasInadq->setSuffix(u" Dias"_s);
    auto *datas = new QFormLayout;
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(wwdtpIni);
    periodo->addWidget(new QLabel(u"à"_s, body()));
    periodo->addWidget(wwdtpFim);
    datas->addRow(u"Período - Vencimento"_s, periodo);
    datas->addRow(u"Data Base"_s, wwdtpDataBase);
    datas->addRow(u"Inadimplência"_s, spDiasInadq);
    grid->addLayout(datas, 3, 0, 1, 2);
}

QString TrptrelAssiduidade::Caption()
{
    return u":: Assiduidade(Rating) ::"_s;
}

void TrptrelAssiduidade::FormShow()
{
    const app::LookupScope scope = EscopoUsuario(db_);
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    PreencheComboVendedores(db_, scope, true, cbbVendedor);
    PreencheComboCondicoesPagamento(db_, scope, true, cbbCondPagto);
    primeiros({cbbFilial, cbbVendedor, cbbCondPagto});
    const QDate hoje = db::DataServidor(db_).date();
    for (QDateEdit *d : {wwdtpIni, wwdtpFim, wwdtpDataBase})
        d->setDate(hoje);
}

bool TrptrelAssiduidade::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    if (wwdtpFim->date() < wwdtpIni->date()) {
        stbPainel0->clear();
        MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
        wwdtpFim->setFocus();
        return false;
    }
    const int ordem = qMax(EscolhaMarcada(*wwrdgOrdem), 0);
    const bool porVendedor = EscolhaMarcada(*wwrdgAgrupamento) == 1;
    db::RowSet rows;
    try {
        rows = PRC_ERP_CR_ASSIDUIDADE(
            db_, {.PCOD_EMP = db::currentCompany(),
                  .PCOD_DIV = CodigoDoItem(*cbbFilial).toInt(),
                  .PCOD_VEND = CodigoDoItem(*cbbVendedor).toInt(),
                  .PAGRUP = porVendedor ? 1 : 0,
                  .PORDEM = ordem,
                  .PTIPO_ORDEM = qMax(EscolhaMarcada(*wwrdgTipoOrdem), 0),
                  .PSIT_CLI = qMax(EscolhaMarcada(*wwrdgClientes), 0),
                  .PQTD_DIAS_INAD = spDiasInadq->value(),
                  .PDT_INI = wwdtpIni->date(),
                  .PDT_FIM = wwdtpFim->date(),
                  .PDT_BASE = wwdtpDataBase->date(),
                  .PCOD_PAGTO = CodigoDoItem(*cbbCondPagto).toInt()});
    } catch (const std::exception &e) {
        stbPainel0->clear();
        MensagemSistema(u"Erro ao executar pesquisa do relatório. Msg Original: "_s +
                            db::originalMessage(e),
                        u"E"_s);
        return false;
    }
    CabecalhoAssiduidade cab;
    cab.empresa = NomeEmpresaAtual();
    cab.periodoIni = wwdtpIni->date().toString(u"dd/MM/yyyy"_s);
    cab.periodoFim = wwdtpFim->date().toString(u"dd/MM/yyyy"_s);
    cab.dataBase = wwdtpDataBase->date().toString(u"dd/MM/yyyy"_s);
    cab.ordenacao = wwrdgOrdem->findChildren<QRadioButton *>().value(ordem)->text();
    cab.diasInadimplencia = spDiasInadq->value();
    cab.condPagto = cbbCondPagto->currentText();
    cab.porVendedor = porVendedor;
    cab.emissao = db::DataHoraServidor(db_);
    bool printed = false;
    ui::guarded([&] {
        report::ShowPreview(ImprimeAssiduidade(rows, cab), Caption(), this);
        printed = true;
    });
    stbPainel0->clear();
    return printed;
}

// --- Credit-limit position.

TrptrelLimiteCredito::TrptrelLimiteCredito(QWidget *parent)
    : TrptrelLimiteCredito(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TrptrelLimiteCredito::TrptrelLimiteCredito(db::Database &db, QWidget *parent)
    : RelatorioReceber(db, u"rptrelLimiteCredito"_s, Caption(), u"UR_rptrelLimiteCredito"_s,
                       parent)
{
    auto *grid = new QGridLayout(body());
    Ecli = new QLineEdit(body());
    Ecli->setObjectName(u"Ecli"_s);
    Ecli->setValidator(new QIntValidator(0, 999999999, Ecli));
    Ecli->setMaximumWidth(80);
    Enome = new QLineEdit(body());
    Enome->setObjectName(u"Enome"_s);
    Enome->setReadOnly(true);
    btnPesquisar = new QPushButton(u"..."_s, body());
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnPesquisar->setMaximumWidth(48);
    cbbVendedor = criaCombo(body(), u"cbbVendedor"_s);
    edtSetor = new QLineEdit(body());
    edtSetor->setObjectName(u"edtSetor"_s);
    edtSetor->setValidator(new QIntValidator(0, 999999, edtSetor));
    cbbCondPagto = criaCombo(body(), u"cbbCondPagto"_s);
    cbbCidade = criaCombo(body(), u"cbbCidade"_s);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(Ecli);
    cliente->addWidget(Enome, 1);
    cliente->addWidget(btnPesquisar);
    auto *form = new QFormLayout;
    form->addRow(u"Cliente"_s, cliente);
    form->addRow(u"Vendedor"_s, cbbVendedor);
    form->addRow(u"Setor"_s, edtSetor);
    form->addRow(u"Cond. Pagto"_s, cbbCondPagto);
    form->addRow(u"Cidade"_s, cbbCidade);
    grid->addLayout(form, 0, 0, 1, 2);
    wwrdgCliente = CriaGrupoEscolhas(body(), u"wwrdgCliente"_s, u"Cliente"_s,
                                     {u"Todos"_s, u"Ativos"_s, u"Inativos"_s});
    wwrdgOrdem = CriaGrupoEscolhas(body(), u"wwrdgOrdem"_s, u"Ordenação"_s,
                                   {u"Código"_s, u"Nome "_s, u"Data Limite Crédito"_s});
    wwrdgRegCredito = CriaGrupoEscolhas(body(), u"wwrdgRegCredito"_s, u"Regra de Crédito"_s,
                                        {u"Todos"_s, u"Bloqueados"_s, u"Habilitados"_s});
    grid->addWidget(wwrdgCliente, 1, 0);
    grid->addWidget(wwrdgOrdem, 1, 1);
    grid->addWidget(wwrdgRegCredito, 2, 0, 1, 2);
    wwdtpRegCred = CriaEditData(body(), u"wwdtpRegCred"_s);
    wwdtpRegCred->hide();
    grid->addWidget(wwdtpRegCred, 3, 1);
    chkValLimCred = new QCheckBox(u"Validade Limite de Crédito - Período"_s, body());
    chkValLimCred->setObjectName(u"chkValLimCred"_s);
    wwdtpIni = CriaEditData(body(), u"wwdtpIni"_s);
    wwdtpFim = CriaEditData(body(), u"wwdtpFim"_s);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(chkValLimCred);
    periodo->addWidget(wwdtpIni);
    periodo->addWidget(wwdtpFim);
    grid->addLayout(periodo, 4, 0, 1, 2);
    connect(Ecli, &QLineEdit::editingFinished, this, [this] { ui::guarded([this] { EcliExit(); }); });
    connect(Ecli, &QLineEdit::textChanged, this, [this] { EcliChange(); });
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
    for (QRadioButton *r : wwrdgRegCredito->findChildren<QRadioButton *>())
        connect(r, &QRadioButton::toggled, this, [this] { wwrdgRegCreditoClick(); });
}

QString TrptrelLimiteCredito::Caption()
{
    return u":: Limite de Crédito dos Clientes ::"_s;
}

void TrptrelLimiteCredito::FormShow()
{
    const app::LookupScope scope = EscopoUsuario(db_);
    PreencheComboVendedores(db_, scope, true, cbbVendedor);
    PreencheComboCondicoesPagamento(db_, scope, true, cbbCondPagto);
    PreencheComboCidades(db_, scope, true, cbbCidade);
    primeiros({cbbVendedor, cbbCondPagto, cbbCidade});
    const QDate hoje = db::DataServidor(db_).date();
    for (QDateEdit *d : {wwdtpIni, wwdtpFim, wwdtpRegCred})
        d->setDate(hoje);
}

void TrptrelLimiteCredito::EcliChange()
{
    const bool typed = !Ecli->text().trimmed().isEmpty();
    wwrdgCliente->setEnabled(!typed);
    wwrdgRegCredito->setEnabled(!typed);
    wwdtpRegCred->setEnabled(!typed);
}

void TrptrelLimiteCredito::EcliExit()
{
    const QString code = Ecli->text().trimmed();
    if (code.isEmpty()) {
        Enome->clear();
        cbbVendedor->setEnabled(true);
        return;
    }
    db::Dataset cliente(db_);
    if (!app::PesquisaClienteVisivel(cliente, db::currentCompany(), code,
                                     QString::number(UsuarioAtual()))) {
        Enome->clear();
        return;
    }
    Enome->setText(cliente.FieldByName(u"NOME_FANTASIA"_s).AsString());
    primeiros({cbbVendedor});
    cbbVendedor->setEnabled(false);
    edtSetor->setFocus();
}

void TrptrelLimiteCredito::btnPesquisarClick()
{
    if (!EscolheClienteNaConsulta(Ecli, Enome, cbbVendedor)) {
        cbbVendedor->setFocus();
        return;
    }
    primeiros({cbbVendedor});
    edtSetor->setFocus();
}

void TrptrelLimiteCredito::wwrdgRegCreditoClick()
{
    wwdtpRegCred->setVisible(EscolhaMarcada(*wwrdgRegCredito) > 0);
}

bool TrptrelLimiteCredito::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    // The order of the period is checked even when the period is not used.
    if (wwdtpFim->date() < wwdtpIni->date()) {
        stbPainel0->clear();
        MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
        wwdtpIni->setFocus();
        return false;
    }
    bool printed = false;
    try {
        const int exibicao = tipoExibicao(db_);
        const bool periodo = chkValLimCred->isChecked();
        const QString cli = Ecli->text().trimmed();
        const QString setor = edtSetor->text().trimmed();
        const int situacao = qMax(EscolhaMarcada(*wwrdgCliente), 0);
        const int regra = qMax(EscolhaMarcada(*wwrdgRegCredito), 0);
        // An empty code is no filter, as a 0 is.
        const db::RowSet rows = PRC_ERP_CONSLIMITECREDITO(
            db_, {.PCOD_EMP = db::currentCompany(),
                  .PCOD_CLI = cli.isEmpty() ? 0 : cli.toInt(),
                  .PCOD_VEND = CodigoDoItem(*cbbVendedor).toInt(),
                  .PSETOR = setor.isEmpty() ? 0 : setor.toInt(),
                  .PCPG = CodigoDoItem(*cbbCondPagto).toInt(),
                  .PCOD_CID = CodigoDoItem(*cbbCidade).toInt(),
                  .PTIPO_ORDEM = qMax(EscolhaMarcada(*wwrdgOrdem), 0),
                  .PSITUACAO_CLI = situacao,
                  .PREGRA_CRED = regra,
                  .PDT_REGRA_CRED = wwdtpRegCred->date(),
                  .PTIPO_NOME = exibicao,
                  .PPER_LIM_CRED = periodo ? u"S"_s : u"N"_s,
                  .PDT_LIM_CRED_INI = periodo ? wwdtpIni->date() : QDate(),
                  .PDT_LIM_CRED_FIM = periodo ? wwdtpFim->date() : QDate()});
        CabecalhoLimiteCredito cab;
        cab.empresa = NomeEmpresaAtual();
        if (!cli.isEmpty())
            cab.cliente = cli + u" - "_s + Enome->text();
        cab.situacao = QStringList{u"Todos"_s, u"Ativo"_s, u"Inativo"_s}.value(situacao);
        cab.regra = QStringList{u"Todos"_s, u"Bloqueados"_s, u"Habilitados"_s}.value(regra);
        cab.condPagto = cbbCondPagto->currentText();
        cab.vendedor = cbbVendedor->currentText();
        cab.cidade = cbbCidade->currentText();
        cab.razaoSocial = exibicao != 0;
        cab.emissao = db::DataHoraServidor(db_);
        report::ShowPreview(ImprimeLimiteCredito(rows, cab), Caption(), this);
        printed = true;
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao gerar relatório! Msg.Original: "_s + db::originalMessage(e),
                        u"E"_s);
    }
    stbPainel0->clear();
    return printed;
}

} // namespace tarvo::receivables
