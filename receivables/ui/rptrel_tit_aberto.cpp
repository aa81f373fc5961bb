#include "receivables/ui/rptrel_tit_aberto.h"

#include "framework/app/address_lookups.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/titulos_abertos.h"
#include "receivables/ui/filtros_relatorio.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

TUR_rptrelTitAberto::TUR_rptrelTitAberto(QWidget *parent)
    : TUR_rptrelTitAberto(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TUR_rptrelTitAberto::TUR_rptrelTitAberto(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(u"UR_rptrelTitAberto"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();

    auto *grid = new QGridLayout(body());
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    Ecli = new QLineEdit(body());
    Ecli->setObjectName(u"Ecli"_s);
    Ecli->setMaximumWidth(80);
    Enome = new QLineEdit(body());
    Enome->setObjectName(u"Enome"_s);
    Enome->setReadOnly(true);
    btnPesquisar = new QPushButton(u"..."_s, body());
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnPesquisar->setMaximumWidth(48);
    cxckhbxVendedor = new TRyCheckCombo(body());
    cxckhbxVendedor->setObjectName(u"cxckhbxVendedor"_s);
    edtSetor = new QLineEdit(body());
    edtSetor->setObjectName(u"edtSetor"_s);
    cbbCondPagto = new QComboBox(body());
    cbbCondPagto->setObjectName(u"cbbCondPagto"_s);
    cxckhbxCidade = new TRyCheckCombo(body());
    cxckhbxCidade->setObjectName(u"cxckhbxCidade"_s);
    cbbTipoDoc = new QComboBox(body());
    cbbTipoDoc->setObjectName(u"cbbTipoDoc"_s);
    wwdtpIni = CriaEditData(body(), u"wwdtpIni"_s);
    wwdtpFim = CriaEditData(body(), u"wwdtpFim"_s);

    auto *cliente = new QHBoxLayout;
    cliente->addWidget(Ecli);
    cliente->addWidget(Enome, 1);
    cliente->addWidget(btnPesquisar);
    int row = 0;
    const auto line = [&](const QString &label, QWidget *w, QLayout *l = nullptr) {
        grid->addWidget(new QLabel(label, body()), row, 0);
        if (l)
            grid->addLayout(l, row, 1, 1, 3);
        else
            grid->addWidget(w, row, 1, 1, 3);
        ++row;
    };
    line(u"Filial"_s, cbbFilial);
    line(u"Cliente"_s, nullptr, cliente);
    line(u"Vendedor"_s, cxckhbxVendedor);
    line(u"Setor"_s, edtSetor);
    line(u"Cond. Pagto"_s, cbbCondPagto);
    line(u"Cidade"_s, cxckhbxCidade);
    line(u"Documento"_s, cbbTipoDoc);

    auto *parametros = new QGroupBox(u"Parâmetros"_s, body());
    parametros->setObjectName(u"grpParametros"_s);
    auto *pl = new QGridLayout(parametros);
    wwrdgCliente = CriaGrupoEscolhas(parametros, u"wwrdgCliente"_s, u"Cliente"_s,
                                 {u"Todos"_s, u"Ativos"_s, u"Inativos"_s});
    wwrdgOrdem = CriaGrupoEscolhas(parametros, u"wwrdgOrdem"_s, u"Ordenação"_s,
                               {u"Código"_s, u"Nome Fantasia"_s, u"Razão Social"_s});
    wwrdgRegCredito = CriaGrupoEscolhas(parametros, u"wwrdgRegCredito"_s, u"Regra de Crédito"_s,
                                    {u"Todos"_s, u"Bloqueados"_s, u"Habilitados"_s});
    wwrdgImpRomaneios = CriaGrupoEscolhas(parametros, u"wwrdgImpRomaneios"_s, u"Imp.Romaneios"_s,
                                      {u"Não"_s, u"Sim"_s});
    wwrdgBoletos = CriaGrupoEscolhas(parametros, u"wwrdgBoletos"_s, u"Títulos"_s,
                                 {u"Todos"_s, u"Títulos sem boletos"_s, u"Títulos com boletos"_s});
    pl->addWidget(wwrdgCliente, 0, 0);
    pl->addWidget(wwrdgOrdem, 0, 1);
    pl->addWidget(wwrdgRegCredito, 1, 0);
    pl->addWidget(wwrdgImpRomaneios, 1, 1);
    pl->addWidget(wwrdgBoletos, 2, 0, 1, 2);
    auto *movimento = new QGroupBox(u"Movimentação"_s, parametros);
    movimento->setObjectName(u"grpMovimentacao"_s);
    auto *ml = new QVBoxLayout(movimento);
    rbtTitAbe = new QRadioButton(u"Títulos Abertos"_s, movimento);
    rbtTitAbe->setObjectName(u"rbtTitAbe"_s);
    rbtTitAbe->setChecked(true);
    rbtTitAbeCliInativo = new QRadioButton(
        u"Títulos Abertos e Clientes Inativos (com histórico da Cons.Org.Crédito)"_s, movimento);
    rbtTitAbeCliInativo->setObjectName(u"rbtTitAbeCliInativo"_s);
    ml->addWidget(rbtTitAbe);
    ml->addWidget(rbtTitAbeCliInativo);
    pl->addWidget(movimento, 3, 0, 1, 2);
    grid->addWidget(parametros, row++, 0, 1, 4);

    grid->addWidget(new QLabel(u"Data Inicial"_s, body()), row, 0);
    grid->addWidget(wwdtpIni, row, 1);
    grid->addWidget(new QLabel(u"Data Final"_s, body()), row, 2);
    grid->addWidget(wwdtpFim, row++, 3);
    lblRegCred = new QLabel(u"Data Base - Regra de Crédito"_s, body());
    lblRegCred->setObjectName(u"lblRegCred"_s);
    wwdtpRegCred = CriaEditData(body(), u"wwdtpRegCred"_s);
    grid->addWidget(lblRegCred, row, 0, 1, 2);
    grid->addWidget(wwdtpRegCred, row++, 2);
    lblRegCred->hide();
    wwdtpRegCred->hide();

    connect(Ecli, &QLineEdit::editingFinished, this, [this] { ui::guarded([this] { EcliExit(); }); });
    connect(Ecli, &QLineEdit::textChanged, this, [this] { EcliChange(); });
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actPesquisarExecute(); }); });
    for (QRadioButton *r : wwrdgRegCredito->findChildren<QRadioButton *>())
        connect(r, &QRadioButton::toggled, this, [this] { wwrdgRegCreditoClick(); });
}

QString TUR_rptrelTitAberto::Caption()
{
    return u":: Títulos em Aberto ::"_s;
}

void TUR_rptrelTitAberto::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(u"UR_rptrelTitEmAberto"_s);
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void TUR_rptrelTitAberto::FormShow()
{
    const app::LookupScope scope = EscopoUsuario(db_);
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    PreencheCheckComboVendedores(db_, scope, u"S"_s, u"A"_s, true, true, cxckhbxVendedor);
    PreencheComboCondicoesPagamento(db_, scope, true, cbbCondPagto);
    PreencheCheckComboCidades(db_, scope, u"A"_s, true, true, cxckhbxCidade);
    PreencheComboTiposDocumento(db_, scope, true, cbbTipoDoc);
    for (QComboBox *c : {cbbFilial, cbbCondPagto, cbbTipoDoc})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    if (cxckhbxVendedor->itemCount() > 0)
        cxckhbxVendedor->setChecked(0, true);
    if (cxckhbxCidade->itemCount() > 0)
        cxckhbxCidade->setChecked(0, true);
    const QDate hoje = db::DataServidor(db_).date();
    wwdtpIni->setDate(hoje);
    wwdtpFim->setDate(hoje);
    wwdtpRegCred->setDate(hoje);
}

void TUR_rptrelTitAberto::EcliChange()
{
    const bool typed = !Ecli->text().trimmed().isEmpty();
    wwrdgCliente->setEnabled(!typed);
    wwrdgRegCredito->setEnabled(!typed);
    if (typed)
        wwdtpRegCred->setDate(db::DataServidor(db_).date());
    wwdtpRegCred->setEnabled(!typed);
}

void TUR_rptrelTitAberto::EcliExit()
{
    const QString code = Ecli->text().trimmed();
    if (code.isEmpty()) {
        Enome->clear();
        cxckhbxVendedor->setEnabled(true);
        return;
    }
    db::Dataset cliente(db_);
    if (!app::PesquisaClienteVisivel(cliente, db::currentCompany(), code,
                                     QString::number(UsuarioAtual()))) {
        Enome->clear();
        return;
    }
    Enome->setText(cliente.FieldByName(u"NOME_FANTASIA"_s).AsString());
    // A customer has his own sellers: the list goes back to its first item.
    cxckhbxVendedor->unselectAll();
    if (cxckhbxVendedor->itemCount() > 0)
        cxckhbxVendedor->setChecked(0, true);
    cxckhbxVendedor->setEnabled(false);
    edtSetor->setFocus();
}

void TUR_rptrelTitAberto::actPesquisarExecute()
{
    if (!EscolheClienteNaConsulta(Ecli, Enome, cxckhbxVendedor))
        return;
    cxckhbxVendedor->unselectAll();
    if (cxckhbxVendedor->itemCount() > 0)
        cxckhbxVendedor->setChecked(0, true);
    edtSetor->setFocus();
}

void TUR_rptrelTitAberto::wwrdgRegCreditoClick()
{
    const bool rule = EscolhaMarcada(*wwrdgRegCredito) > 0;
    lblRegCred->setVisible(rule);
    wwdtpRegCred->setVisible(rule);
}

bool TUR_rptrelTitAberto::ValidaFiltros()
{
    if (cxckhbxVendedor->checkedData().isEmpty()) {
        MensagemSistema(u"Por favor, informe ao menos um vendedor."_s, u"I"_s);
        cxckhbxVendedor->setFocus();
        return false;
    }
    if (cxckhbxCidade->checkedData().isEmpty()) {
        MensagemSistema(u"Por favor, informe ao menos uma cidade."_s, u"I"_s);
        cxckhbxCidade->setFocus();
        return false;
    }
    if (wwdtpFim->date() < wwdtpIni->date()) {
        MensagemSistema(u"A data inicial é maior que a final!"_s, u"I"_s);
        wwdtpIni->setFocus();
        return false;
    }
    return true;
}

bool TUR_rptrelTitAberto::actImprimirExecute()
{
    if (!ValidaFiltros() || !TfrmTempRel::actImprimirExecute())
        return false;
    bool printed = false;
    ui::guarded([&] {
        const app::LookupScope scope = EscopoUsuario(db_);
        const int regra = EscolhaMarcada(*wwrdgRegCredito);
        const QDate dataRegra =
            regra > 0 ? wwdtpRegCred->date() : db::DataServidor(db_).date();
        const QStringList situacoes{u"T"_s, u"S"_s, u"N"_s};
        const SP_ERP_CONSTITULOSABERTOS_Args params{
            .PCOD_EMP = db::currentCompany(),
            .PCOD_DIV = CodigoDoItem(*cbbFilial).toInt(),
            .PCOD_CLI = Ecli->text().trimmed().toInt(),
            .PCOD_VEND = ListaCodigosMarcados(*cxckhbxVendedor),
            .PSETOR = edtSetor->text().trimmed().isEmpty() ? u"0"_s : edtSetor->text().trimmed(),
            .PCPG = CodigoDoItem(*cbbCondPagto).toInt(),
            .PDT_INI = wwdtpIni->date(),
            .PDT_FINAL = wwdtpFim->date(),
            .PCOD_CID = ListaCodigosMarcados(*cxckhbxCidade),
            .PTP_DOC = CodigoDoItem(*cbbTipoDoc),
            .PTIPO_ORDEM = EscolhaMarcada(*wwrdgOrdem) + 1,
            .PSITUACAO_CLI = situacoes.value(EscolhaMarcada(*wwrdgCliente), u"T"_s),
            .PREGRA_CRED = qMax(regra, 0),
            .PDT_REGRA_CRED = dataRegra,
            .PINATIV_CLI = rbtTitAbeCliInativo->isChecked() ? 1 : 0,
            .PFILTRO_TIT_BOL = qMax(EscolhaMarcada(*wwrdgBoletos), 0),
            .PHAB_VIS_SUP = scope.habVisSuper,
            .PCOD_USER = UsuarioAtual()};
        const db::RowSet rows = SP_ERP_CONSTITULOSABERTOS(db_, params);
        CabecalhoTitulosAbertos cab;
        cab.empresa = NomeEmpresaAtual();
        cab.filial = cbbFilial->currentText();
        cab.vendedor = cxckhbxVendedor->text();
        cab.periodoIni = wwdtpIni->date().toString(u"dd/MM/yy"_s);
        cab.periodoFim = wwdtpFim->date().toString(u"dd/MM/yy"_s);
        cab.condPagto = cbbCondPagto->currentText();
        cab.setor = edtSetor->text().trimmed();
        cab.cidade = cxckhbxCidade->text();
        cab.emissao = db::DataHoraServidor(db_);
        cab.romaneios = EscolhaMarcada(*wwrdgImpRomaneios) == 1;
        cab.clienteInativo = rbtTitAbeCliInativo->isChecked();
        report::ShowPreview(ImprimeTitulosAbertos(rows, cab), Caption(), this);
        printed = true;
    });
    stbPainel0->clear();
    return printed;
}

} // namespace tarvo::receivables
