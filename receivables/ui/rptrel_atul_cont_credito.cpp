#include "receivables/ui/rptrel_atul_cont_credito.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "receivables/limite_credito.h"
#include "receivables/ui/filtros_relatorio.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStatusBar>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

QDate dataDigitada(const QLineEdit *e)
{
    const QString t = e->text().trimmed();
    QDate d = QDate::fromString(t, u"dd/MM/yyyy"_s);
    if (!d.isValid()) {
        d = QDate::fromString(t, u"dd/MM/yy"_s);
        if (d.isValid())
            d = d.addYears(100);
    }
    return d;
}

bool vazia(const QLineEdit *e)
{
    QString t = e->text();
    t.remove(u'/').remove(u' ');
    return t.isEmpty();
}

// The checked classification codes between apostrophes, "('0')" with the all-item.
QString listaClassificacoes(const TRyCheckCombo &combo)
{
    QStringList codes;
    for (const QVariant &code : combo.checkedData()) {
        if (!code.isValid() || code.isNull())
            return u"('0')"_s;
        codes << u"'"_s + code.toString().trimmed().replace(u"'"_s, u"''"_s) + u"'"_s;
    }
    return u"("_s + codes.join(u',') + u")"_s;
}

bool recusa(const QString &message, QWidget *focus, const QString &kind = u"I"_s)
{
    MensagemSistema(message, kind);
    if (focus)
        focus->setFocus();
    return false;
}

} // namespace

TfrmrptrelAtulContCredito::TfrmrptrelAtulContCredito(QWidget *parent)
    : TfrmrptrelAtulContCredito(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmrptrelAtulContCredito::TfrmrptrelAtulContCredito(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(u"rptrelAtulContCredito"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    actImprimir->setText(u"Atualizar  "_s);
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    auto *grid = new QGridLayout(body());
    const auto check = [this](const QString &name) {
        auto *c = new TRyCheckCombo(body());
        c->setObjectName(name);
        return c;
    };
    const auto combo = [this](const QString &name) {
        auto *c = new QComboBox(body());
        c->setObjectName(name);
        return c;
    };
    cxckhbxVendedor = check(u"cxckhbxVendedor"_s);
    cxckhbxCondPagto = check(u"cxckhbxCondPagto"_s);
    cxckhbxCidade = check(u"cxckhbxCidade"_s);
    cxckhbxItinerario = check(u"cxckhbxItinerario"_s);
    cxckhbxClassifcacao = check(u"cxckhbxClassifcacao"_s);
    cbbUF = combo(u"cbbUF"_s);
    cbbRede = combo(u"cbbRede"_s);
    cbbAtividade = combo(u"cbbAtividade"_s);
    const QList<std::pair<QString, QWidget *>> linhas = {
        {u"Vendedor"_s, cxckhbxVendedor},  {u"Cond. Pagto"_s, cxckhbxCondPagto},
        {u"Cidade"_s, cxckhbxCidade},      {u"Itinerário Principal"_s, cxckhbxItinerario},
        {u"Classificação"_s, cxckhbxClassifcacao}, {u"UF"_s, cbbUF},
        {u"Rede"_s, cbbRede},              {u"Atividade"_s, cbbAtividade}};
    for (int i = 0; i < linhas.size(); ++i) {
        grid->addWidget(new QLabel(linhas[i].first, body()), i / 2, (i % 2) * 2);
        grid->addWidget(linhas[i].second, i / 2, (i % 2) * 2 + 1);
    }
    int row = 4;
    wwrdgTipoPessoa = CriaGrupoEscolhas(body(), u"wwrdgTipoPessoa"_s, u"Tipo Pessoa"_s,
                                        {u"Física"_s, u"Jurídica"_s, u"Todos"_s}, 2);
    wwrdgAtivoInativo = CriaGrupoEscolhas(body(), u"wwrdgAtivoInativo"_s, u"Situação"_s,
                                          {u"Ativo"_s, u"Inativo"_s, u"Todos"_s}, 2);
    grid->addWidget(wwrdgTipoPessoa, row, 0, 1, 2);
    grid->addWidget(wwrdgAtivoInativo, row++, 2, 1, 2);
    wwrdgData = CriaGrupoEscolhas(body(), u"wwrdgData"_s, u"Data de Validade"_s,
                                  {u"Dt. em branco"_s, u"Dt. específica"_s, u"Todos"_s}, 1);
    wwrdgValor = CriaGrupoEscolhas(body(), u"wwrdgValor"_s, u"Valor do Limite"_s,
                                   {u"Valor em branco"_s, u"Todos"_s}, 1);
    grid->addWidget(wwrdgData, row, 0, 1, 2);
    grid->addWidget(wwrdgValor, row++, 2, 1, 2);
    dbedtDataValidadeIni = criaEditData(body(), u"dbedtDataValidadeIni"_s);
    dbedtDataValidadeFim = criaEditData(body(), u"dbedtDataValidadeFim"_s);
    grid->addWidget(new QLabel(u"Validade de"_s, body()), row, 0);
    grid->addWidget(dbedtDataValidadeIni, row, 1);
    grid->addWidget(new QLabel(u"até"_s, body()), row, 2);
    grid->addWidget(dbedtDataValidadeFim, row++, 3);
    wwrdgAtualizar = CriaGrupoEscolhas(body(), u"wwrdgAtualizar"_s,
                                       u"Atualizar Limite de Crédito:"_s,
                                       {u"Data de Validade"_s, u"Valor do Limite"_s, u"Ambos"_s}, 2);
    grid->addWidget(wwrdgAtualizar, row++, 0, 1, 4);
    lblData_ = new QLabel(u"Nova Data de Validade"_s, body());
    dbedtDataValidadeAtul = criaEditData(body(), u"dbedtDataValidadeAtul"_s);
    lblValor_ = new QLabel(u"Novo Valor do Limite R$"_s, body());
    edtValorLimite = new QLineEdit(body());
    edtValorLimite->setObjectName(u"edtValorLimite"_s);
    edtValorLimite->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9.,]*"_s), edtValorLimite));
    grid->addWidget(lblData_, row, 0);
    grid->addWidget(dbedtDataValidadeAtul, row, 1);
    grid->addWidget(lblValor_, row, 2);
    grid->addWidget(edtValorLimite, row++, 3);
    connect(edtValorLimite, &QLineEdit::editingFinished, this, [this] {
        if (const auto v = LeValorLimite(edtValorLimite->text()))
            edtValorLimite->setText(formatFloat(u"###0.00"_s, *v));
    });
    ui::registraInstanciaUnica(u"TfrmrptrelAtulContCredito"_s, this);
    for (QRadioButton *r : wwrdgData->findChildren<QRadioButton *>())
        connect(r, &QRadioButton::clicked, this, [this] { wwrdgDataClick(); });
    for (QRadioButton *r : wwrdgAtualizar->findChildren<QRadioButton *>())
        connect(r, &QRadioButton::clicked, this, [this] { wwrdgAtualizarClick(); });
}

TfrmrptrelAtulContCredito::~TfrmrptrelAtulContCredito()
{
    ui::retiraInstanciaUnica(u"TfrmrptrelAtulContCredito"_s, this);
}

QString TfrmrptrelAtulContCredito::Caption()
{
    return u":: Atualização - Limite de Crédito :: "_s;
}

void TfrmrptrelAtulContCredito::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(u"UR_rptrelAtulContCredito"_s);
    if (!event->spontaneous())
        FormShow();
}

void TfrmrptrelAtulContCredito::FormShow()
{
    try {
        // Mended: the routine's right is checked here and again at the write, not only by
        // the menu.
        exigeDireitoLimiteCredito(db_, db::currentCompany(), UsuarioAtual());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        actImprimir->setEnabled(false);
        return;
    }
    try {
        const app::LookupScope scope = EscopoUsuario(db_);
        PreencheCheckComboVendedores(db_, scope, u"S"_s, u"A"_s, true, true, cxckhbxVendedor);
        PreencheCheckComboCondicoesPagamento(db_, scope, u"A"_s, true, true, cxckhbxCondPagto);
        PreencheCheckComboCidades(db_, scope, u"A"_s, true, true, cxckhbxCidade);
        PreencheCheckComboItinerarios(db_, scope, u"A"_s, true, true, cxckhbxItinerario);
        PreencheCheckComboClassesCliente(db_, scope, u"A"_s, true, true, cxckhbxClassifcacao);
        PreencheComboEstados(db_, true, cbbUF);
        PreencheComboRedes(db_, scope, true, cbbRede);
        PreencheComboAtividades(db_, scope, true, cbbAtividade);
    } catch (const std::exception &e) {
        MensagemSistema(u"Falha ao carregar dados dos filtros! Msg.Original: "_s +
                            db::originalMessage(e),
                        u"E"_s);
    }
    for (TRyCheckCombo *c : {cxckhbxVendedor, cxckhbxCondPagto, cxckhbxCidade,
                             cxckhbxItinerario, cxckhbxClassifcacao})
        if (c->itemCount() > 0)
            c->setChecked(0, true);
    for (QComboBox *c : {cbbUF, cbbRede, cbbAtividade})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    wwrdgDataClick();
    wwrdgAtualizarClick();
}

void TfrmrptrelAtulContCredito::wwrdgDataClick()
{
    const bool especifica = EscolhaMarcada(*wwrdgData) == 1;
    for (QLineEdit *e : {dbedtDataValidadeIni, dbedtDataValidadeFim}) {
        e->setVisible(especifica);
        e->clear();
    }
}

void TfrmrptrelAtulContCredito::wwrdgAtualizarClick()
{
    const int escolha = EscolhaMarcada(*wwrdgAtualizar);
    const bool data = escolha == 0 || escolha == 2;
    const bool valor = escolha == 1 || escolha == 2;
    lblData_->setVisible(data);
    dbedtDataValidadeAtul->setVisible(data);
    lblValor_->setVisible(valor);
    edtValorLimite->setVisible(valor);
    dbedtDataValidadeAtul->clear();
    edtValorLimite->clear();
}

bool TfrmrptrelAtulContCredito::ValidaFiltros()
{
    try {
        const QList<std::pair<TRyCheckCombo *, QString>> listas = {
            {cxckhbxVendedor, u"Selecione ao menos um Vendedor!"_s},
            {cxckhbxCondPagto, u"Selecione ao menos uma Condição de Pagamento!"_s},
            {cxckhbxCidade, u"Selecione ao menos uma Cidade!"_s},
            {cxckhbxItinerario, u"Selecione ao menos um Itinerário Principal!"_s},
            {cxckhbxClassifcacao, u"Selecione ao menos uma Classificação!"_s}};
        for (const auto &[combo, message] : listas)
            if (combo->checkedData().isEmpty())
                return recusa(message, combo);
        if (EscolhaMarcada(*wwrdgData) == 1) {
            if (vazia(dbedtDataValidadeIni))
                return recusa(u"Data de Validade Inicial não esta preenchida!"_s,
                              dbedtDataValidadeIni);
            if (vazia(dbedtDataValidadeFim))
                return recusa(u"Data de Validade Final não esta preenchida!"_s,
                              dbedtDataValidadeFim);
            if (dataDigitada(dbedtDataValidadeIni) > dataDigitada(dbedtDataValidadeFim))
                return recusa(u"Data de Validade Inicial não pode ser maior que a Data de "
                              "Validade Final!"_s,
                              dbedtDataValidadeIni);
        }
        const int escolha = EscolhaMarcada(*wwrdgAtualizar);
        const QString cabecalho = u"Dados para Atualização:\n"_s;
        if (escolha == 0 || escolha == 2) {
            if (vazia(dbedtDataValidadeAtul) || !dataDigitada(dbedtDataValidadeAtul).isValid())
                return recusa(cabecalho + u"Data de Validade não esta preenchida!"_s,
                              dbedtDataValidadeAtul);
            if (dataDigitada(dbedtDataValidadeAtul) < db::DataServidor(db_).date())
                return recusa(cabecalho + u"Data de Validade não pode ser menor que a data atual!"_s,
                              dbedtDataValidadeAtul);
        }
        if ((escolha == 1 || escolha == 2) && !LeValorLimite(edtValorLimite->text()))
            return recusa(cabecalho + u"Valor do Limite não esta preenchido!"_s, edtValorLimite);
        return true;
    } catch (const std::exception &e) {
        return recusa(u"Falha ao validar dados! Msg.Original: "_s + db::originalMessage(e),
                      nullptr, u"E"_s);
    }
}

SP_ERP_PESQCLI_CONTROLECREDITO_Args TfrmrptrelAtulContCredito::parametrosPesquisa() const
{
    const int data = EscolhaMarcada(*wwrdgData);
    SP_ERP_PESQCLI_CONTROLECREDITO_Args p{
        .PCOD_EMP = db::currentCompany(),
        .PCOD_VEND = ListaCodigosMarcados(*cxckhbxVendedor),
        .PCOD_CODPAGTO = ListaCodigosMarcados(*cxckhbxCondPagto),
        .PCOD_CIDADE = ListaCodigosMarcados(*cxckhbxCidade),
        .PCOD_ITINERARIO = ListaCodigosMarcados(*cxckhbxItinerario),
        .PESTADO = u"'"_s + CodigoDoItem(*cbbUF).left(2) + u"'"_s,
        .PCLASSIFICACAO = listaClassificacoes(*cxckhbxClassifcacao),
        .PCOD_REDE = CodigoDoItem(*cbbRede).toInt(),
        .PATIVIDADE = CodigoDoItem(*cbbAtividade).toInt(),
        .PTIPO_PESSOA = QStringList{u"'F'"_s, u"'J'"_s, u"'T'"_s}.value(
            EscolhaMarcada(*wwrdgTipoPessoa), u"'T'"_s),
        .PSITUACAO_CLI = QStringList{u"'S'"_s, u"'N'"_s, u"'T'"_s}.value(
            EscolhaMarcada(*wwrdgAtivoInativo), u"'T'"_s),
        .PVALIDACAO_VALORCR = EscolhaMarcada(*wwrdgValor),
        .PVALIDACAO_DATA = data};
    if (data == 1) {
        p.PDT_INI = dataDigitada(dbedtDataValidadeIni);
        p.PDT_FIM = dataDigitada(dbedtDataValidadeFim);
    }
    return p;
}

bool TfrmrptrelAtulContCredito::actImprimirExecute()
{
    if (!ValidaFiltros())
        return false;
    db::RowSet clientes;
    try {
        clientes = SP_ERP_PESQCLI_CONTROLECREDITO(db_, parametrosPesquisa());
    } catch (const std::exception &e) {
        MensagemSistema(u"Falha ao executar procedure responsável pela pesquisa do(s) "
                        "Cliente(s)! Msg.Original: "_s +
                            db::originalMessage(e),
                        u"E"_s);
        return false;
    }
    if (clientes.isEmpty()) {
        MensagemSistema(u"Nenhum cadastro de Cliente encontrado conforme filtros selecionados!\n"
                        "Impossível continuar!"_s,
                        u"I"_s);
        return false;
    }
    AtualizacaoLimite novo;
    novo.escolha = EscolhaMarcada(*wwrdgAtualizar);
    const bool data = novo.escolha == 0 || novo.escolha == 2;
    const bool valor = novo.escolha == 1 || novo.escolha == 2;
    novo.data = dataDigitada(dbedtDataValidadeAtul);
    novo.valor = LeValorLimite(edtValorLimite->text()).value_or(0.0);
    const auto relatorio = [&](const QString &titulo2, const db::RowSet &linhas, bool listagem) {
        TRelatorioModelo r;
        r.empresa = NomeEmpresaAtual();
        r.titulo = Caption().trimmed();
        r.titulo2 = titulo2;
        r.colunas = {u"Código"_s, u"Razão Social"_s};
        if (data)
            r.colunas << (listagem ? u"Dt.Antiga"_s : u"Data de Validade "_s);
        if (valor)
            r.colunas << (listagem ? u"Vlr.Antigo "_s : u"Valor do Limite "_s);
        if (listagem && data)
            r.colunas << u"Dt.Atualizada "_s;
        if (listagem && valor)
            r.colunas << u"Vlr.Atualizado"_s;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            QStringList l{linhas.value(i, u"COD_CLI"_s).toString(),
                          linhas.value(i, u"RAZAO_SOCIAL"_s).toString()};
            if (data)
                l << linhas.value(i, u"CLIDATVLDLIMCRD"_s).toDate().toString(u"dd/MM/yyyy"_s);
            if (valor) {
                const QVariant v = linhas.value(i, u"CLIVLRLIMCRD"_s);
                l << (v.isNull() ? QString() : formatFloat(u"#,##0.00"_s, v.toDouble()));
            }
            if (listagem && data)
                l << novo.data.toString(u"dd/MM/yyyy"_s);
            if (listagem && valor)
                l << (novo.escolha == 1 ? edtValorLimite->text()
                                        : formatFloat(u"#,##0.00"_s, novo.valor));
            r.linhas << l;
        }
        report::ShowPreview(MontaRelatorioModelo(r), Caption(), this);
    };
    relatorio(u"Pré Visualização"_s, clientes, false);
    // Mended: the question comes first; the transaction only holds the writes.
    if (!ConfirmacaoSistema(db::currentNickname() +
                                u", deseja realmente atualizar o Limite de Crédito do(s) "
                                "Cliente(s) listados no relatório?"_s,
                            u"S"_s))
        return false;
    db::RowSet antigos;
    try {
        antigos = AtualizaLimiteCredito(db_, db::currentCompany(), UsuarioAtual(), clientes, novo);
    } catch (const std::exception &e) {
        MensagemSistema(u"Falha ao executar o update para Atualizar o(s) Cliente(s)! "
                        "Msg.Original:"_s +
                            db::originalMessage(e),
                        u"E"_s);
        return false;
    }
    MensagemSistema(u"Cliente(s) atualizado(s) com sucesso!\nUma listagem será impressa em tela "
                    "para mostrar o(s) Cliente(s) atualizado(s)!"_s,
                    u"I"_s);
    relatorio(u"Listagem - Limite de Crédito Atualizado"_s, antigos, true);
    return true;
}

} // namespace tarvo::receivables
