#include "receivables/ui/rptrel_razonete_cliente.h"

#include "framework/app/address_lookups.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/razonete_cliente.h"
#include "receivables/ui/filtros_relatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

TrptrelRazoneteCliente::TrptrelRazoneteCliente(QWidget *parent)
    : TrptrelRazoneteCliente(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TrptrelRazoneteCliente::TrptrelRazoneteCliente(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(u"rptrelRazoneteCliente"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    auto *grid = new QGridLayout(body());
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbVendedor = new QComboBox(body());
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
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
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(Ecli);
    cliente->addWidget(Enome, 1);
    cliente->addWidget(btnPesquisar);
    grid->addWidget(new QLabel(u"Filial"_s, body()), 0, 0);
    grid->addWidget(cbbFilial, 0, 1);
    grid->addWidget(new QLabel(u"Vendedor"_s, body()), 1, 0);
    grid->addWidget(cbbVendedor, 1, 1);
    grid->addWidget(new QLabel(u"Cliente"_s, body()), 2, 0);
    grid->addLayout(cliente, 2, 1);
    auto *periodo = new QGroupBox(u"Período"_s, body());
    periodo->setObjectName(u"grpPeriodo"_s);
    auto *pl = new QGridLayout(periodo);
    wwdtpIni = CriaEditData(periodo, u"wwdtpIni"_s);
    wwdtpFim = CriaEditData(periodo, u"wwdtpFim"_s);
    chkDtBase = new QCheckBox(u"Posição em"_s, periodo);
    chkDtBase->setObjectName(u"chkDtBase"_s);
    wwdtpckDtBase = CriaEditData(periodo, u"wwdtpckDtBase"_s);
    pl->addWidget(new QLabel(u"Data Inicial"_s, periodo), 0, 0);
    pl->addWidget(new QLabel(u"Data Final"_s, periodo), 0, 1);
    pl->addWidget(wwdtpIni, 1, 0);
    pl->addWidget(wwdtpFim, 1, 1);
    pl->addWidget(chkDtBase, 2, 0);
    pl->addWidget(wwdtpckDtBase, 2, 1);
    grid->addWidget(periodo, 3, 0, 1, 2);
    connect(Ecli, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { EcliExit(); }); });
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
}

QString TrptrelRazoneteCliente::Caption()
{
    return u":: Razonete Clientes ::"_s;
}

void TrptrelRazoneteCliente::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(u"UR_rptrelRazoneteCliente"_s);
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void TrptrelRazoneteCliente::FormShow()
{
    const app::LookupScope scope = EscopoUsuario(db_);
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    PreencheComboVendedores(db_, scope, true, cbbVendedor);
    for (QComboBox *c : {cbbFilial, cbbVendedor})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    const QDate hoje = db::DataServidor(db_).date();
    for (QDateEdit *d : {wwdtpIni, wwdtpFim, wwdtpckDtBase})
        d->setDate(hoje);
}

void TrptrelRazoneteCliente::EcliExit()
{
    const QString code = Ecli->text().trimmed();
    if (code.isEmpty()) {
        Enome->clear();
        cbbVendedor->setEnabled(true);
        cbbVendedor->setFocus();
        return;
    }
    db::Dataset cliente(db_);
    if (!app::PesquisaClienteVisivel(cliente, db::currentCompany(), code,
                                     QString::number(UsuarioAtual()))) {
        Enome->clear();
        return;
    }
    Enome->setText(cliente.FieldByName(u"NOME_FANTASIA"_s).AsString());
    cbbVendedor->setCurrentIndex(cbbVendedor->count() > 0 ? 0 : -1);
    cbbVendedor->setEnabled(false);
}

void TrptrelRazoneteCliente::btnPesquisarClick()
{
    if (EscolheClienteNaConsulta(Ecli, Enome, cbbVendedor))
        cbbVendedor->setCurrentIndex(cbbVendedor->count() > 0 ? 0 : -1);
    else
        cbbVendedor->setFocus();
}

bool TrptrelRazoneteCliente::actImprimirExecute()
{
    if (wwdtpIni->date() > wwdtpFim->date()) {
        MensagemSistema(u"Data final menor que inicial"_s, u"I"_s);
        wwdtpFim->setFocus();
        return false;
    }
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    bool printed = false;
    ui::guarded([&] {
        FiltroRazonete f;
        f.empresa = db::currentCompany();
        f.filial = CodigoDoItem(*cbbFilial).toInt();
        f.vendedor = CodigoDoItem(*cbbVendedor).toInt();
        f.cliente = Ecli->text().trimmed().toInt();
        f.inicio = wwdtpIni->date();
        f.fim = wwdtpFim->date();
        f.dataBase = wwdtpckDtBase->date();
        f.usaDataBase = chkDtBase->isChecked();
        f.tipoExibicao = db_.scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ?"
                                    " AND COD_USER = ?"_s,
                                    {f.empresa, UsuarioAtual()})
                             .toInt();
        const db::RowSet razonete = MontaRazoneteCliente(db_, f);
        CabecalhoRazonete cab;
        cab.empresa = NomeEmpresaAtual();
        cab.periodoIni = f.inicio.toString(u"dd/MM/yyyy"_s);
        cab.periodoFim = f.fim.toString(u"dd/MM/yyyy"_s);
        cab.cliente = f.cliente ? Ecli->text().trimmed() + u" - "_s + Enome->text() : u"Todos"_s;
        cab.filial = f.filial ? cbbFilial->currentText() : u"Todos"_s;
        cab.vendedor = f.vendedor ? cbbVendedor->currentText() : u"Todos"_s;
        cab.razaoSocial = f.tipoExibicao != 0;
        cab.emissao = db::DataHoraServidor(db_);
        report::ShowPreview(ImprimeRazoneteCliente(razonete, cab), Caption(), this);
        stbPainel0->setText(u"Geração Concluida!"_s);
        printed = true;
    });
    return printed;
}

} // namespace tarvo::receivables
