#include "receivables/ui/r_tit_atraso_emissao.h"

#include "framework/app/address_lookups.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/titulos_atraso_emissao.h"
#include "receivables/ui/filtros_relatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

TTitulosReceberImpressao::TTitulosReceberImpressao(db::Database &db, const QString &nome,
                                                   const QString &titulo, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    setAttribute(Qt::WA_DeleteOnClose);
}

void TTitulosReceberImpressao::botoes(QVBoxLayout *corpo)
{
    corpo->addStretch(1);
    auto *linha = new QHBoxLayout;
    linha->addStretch(1);
    BitBtn1 = new QPushButton(u"&Imprimir"_s, this);
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    for (QPushButton *b : {BitBtn1, btnAjuda, btnFechar})
        linha->addWidget(b);
    corpo->addLayout(linha);
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { BitBtn1Click(); }); });
    connect(btnAjuda, &QPushButton::clicked, this, [this] { AbreAjudaAntiga(this); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

void TTitulosReceberImpressao::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && !mostrada_) {
        mostrada_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TTitulosReceberImpressao::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        AbreAjudaAntiga(this);
        return;
    }
    if (fechaComEsc_ && event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

TR_tit_atraso::TR_tit_atraso(QWidget *parent)
    : TR_tit_atraso(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TR_tit_atraso::TR_tit_atraso(db::Database &db, QWidget *parent)
    : TTitulosReceberImpressao(db, u"TR_tit_atraso"_s, Caption(), parent)
{
    auto *corpo = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    cbbFilial = new QComboBox(this);
    CheckBox1 = new QCheckBox(u"Seleciona vendedor"_s, this);
    cbbVendedor = new QComboBox(this);
    CheckBox2 = new QCheckBox(u"Seleciona cliente"_s, this);
    Ecli = new QLineEdit(this);
    Enome = new QLineEdit(this);
    Enome->setReadOnly(true);
    Enome->setStyleSheet(u"color: red"_s);
    edtSetor = new QLineEdit(this);
    cbbTipoDoc = new QComboBox(this);
    wwdtpBase = CriaEditData(this, u"wwdtpBase"_s);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(Ecli, 1);
    cliente->addWidget(Enome, 3);
    f->addRow(u"Filial"_s, cbbFilial);
    f->addRow(CheckBox1, cbbVendedor);
    f->addRow(CheckBox2, cliente);
    f->addRow(u"Setor"_s, edtSetor);
    f->addRow(u"Tipo do Documento"_s, cbbTipoDoc);
    f->addRow(u"Data Base"_s, wwdtpBase);
    corpo->addLayout(f);
    botoes(corpo);
    cbbVendedor->hide();
    Ecli->hide();
    Enome->hide();
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    connect(Ecli, &QLineEdit::editingFinished, this, [this] {
        if (CheckBox2->isChecked())
            ui::guarded([this] { EcliExit(); });
    });
}

TR_tit_atraso::~TR_tit_atraso()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QString TR_tit_atraso::Caption()
{
    return u":: Titulos em atraso ::"_s;
}

void TR_tit_atraso::FormShow()
{
    PreencheComboTiposDocumento(db_, EscopoUsuario(db_), true, cbbTipoDoc);
    cbbTipoDoc->setCurrentIndex(cbbTipoDoc->count() > 0 ? 0 : -1);
    wwdtpBase->setDate(db::DataServidor(db_).date());
    FormActivate();
}

void TR_tit_atraso::changeEvent(QEvent *event)
{
    TTitulosReceberImpressao::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::guarded([this] { FormActivate(); });
}

void TR_tit_atraso::FormActivate()
{
    const app::LookupScope scope = EscopoUsuario(db_);
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    PreencheComboVendedores(db_, scope, false, cbbVendedor);
    for (QComboBox *c : {cbbFilial, cbbVendedor})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

void TR_tit_atraso::CheckBox1Click()
{
    cbbVendedor->setVisible(CheckBox1->isChecked());
    if (CheckBox1->isChecked())
        cbbVendedor->setFocus();
    else
        cbbVendedor->setCurrentIndex(cbbVendedor->count() > 0 ? 0 : -1);
}

void TR_tit_atraso::CheckBox2Click()
{
    const bool on = CheckBox2->isChecked();
    Ecli->setVisible(on);
    Enome->setVisible(on);
    if (on) {
        Ecli->setFocus();
        return;
    }
    Ecli->clear();
    Enome->clear();
}

void TR_tit_atraso::EcliExit()
{
    const QString codigo = Ecli->text().trimmed();
    if (codigo.isEmpty()) {
        if (const std::optional<ClienteEscolhido> c = ConsultaClienteModal()) {
            Ecli->setText(QString::number(c->codigo));
            Enome->setText(c->nome.trimmed());
        }
        return;
    }
    db::Dataset cliente(db_);
    if (!app::PesquisaClienteVisivel(cliente, db::currentCompany(), codigo,
                                     QString::number(UsuarioAtual()))) {
        Ecli->clear();
        Enome->clear();
        return;
    }
    Enome->setText(cliente.FieldByName(u"NOME_FANTASIA"_s).AsString().trimmed());
}

bool TR_tit_atraso::ValidaFiltrosAtraso()
{
    if (cbbFilial->currentText().trimmed().isEmpty()) {
        MensagemSistema(u"Selecione a filial"_s, u"I"_s);
        cbbFilial->setFocus();
        return false;
    }
    if (CheckBox2->isChecked() && Ecli->text().trimmed().isEmpty()) {
        MensagemSistema(u"Selecione o código do Cliente"_s, u"I"_s);
        Ecli->setFocus();
        return false;
    }
    if (CheckBox1->isChecked() && cbbVendedor->currentText().trimmed().isEmpty()) {
        MensagemSistema(u"Selecione o Vendedor"_s, u"I"_s);
        cbbVendedor->setFocus();
        return false;
    }
    return true;
}

bool TR_tit_atraso::BitBtn1Click()
{
    if (!ValidaFiltrosAtraso())
        return false;
    FiltroTitulosAtraso f{.empresa = db::currentCompany(),
                          .filial = CodigoDoItem(*cbbFilial).toInt(),
                          .setor = edtSetor->text(),
                          .tipo = CodigoDoItem(*cbbTipoDoc),
                          .base = wwdtpBase->date()};
    if (CheckBox1->isChecked())
        f.vendedor = CodigoDoItem(*cbbVendedor).toInt();
    if (CheckBox2->isChecked())
        f.cliente = Ecli->text().trimmed().toInt();
    const db::RowSet linhas = SelecionaTitulosAtraso(db_, f);
    const QString empresa =
        db_.scalar(u"SELECT NOMEFANTASIA FROM TPARAMETROS WHERE COD_EMP = ?"_s, {f.empresa})
            .toString();
    report::ShowPreview(
        ImprimeTitulosAtraso(
            linhas, {empresa, CheckBox1->isChecked() ? cbbVendedor->currentText() : QString(),
                     edtSetor->text(), db::DataServidor(db_).date()}),
        Caption(), this);
    return true;
}

TR_tit_emissao::TR_tit_emissao(QWidget *parent)
    : TR_tit_emissao(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TR_tit_emissao::TR_tit_emissao(db::Database &db, QWidget *parent)
    : TTitulosReceberImpressao(db, u"TR_tit_emissao"_s, Caption(), parent)
{
    fechaComEsc_ = true;
    auto *corpo = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    wwdtpIni = CriaEditData(this, u"wwdtpIni"_s);
    wwdtpFim = CriaEditData(this, u"wwdtpFim"_s);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(u"De"_s, this));
    periodo->addWidget(wwdtpIni);
    periodo->addWidget(new QLabel(u"Até"_s, this));
    periodo->addWidget(wwdtpFim);
    periodo->addStretch(1);
    cbbVendedor = new QComboBox(this);
    cbbFilial = new QComboBox(this);
    cbbCidade = new QComboBox(this);
    cbbTipoDoc = new QComboBox(this);
    f->addRow(u"Período"_s, periodo);
    f->addRow(u"Vendedor"_s, cbbVendedor);
    f->addRow(u"Filial"_s, cbbFilial);
    f->addRow(u"Cidade"_s, cbbCidade);
    f->addRow(u"Tipo do Documento"_s, cbbTipoDoc);
    corpo->addLayout(f);
    auto *grupos = new QHBoxLayout;
    wwrdgTitulos = CriaGrupoEscolhas(this, u"wwrdgTitulos"_s, u"Títulos"_s,
                                     {u"Abertos"_s, u"Pagos"_s, u"Ambos"_s});
    chkPosicao = new QCheckBox(u"Posição em"_s, this);
    wwdtpPosicao = CriaEditData(this, u"wwdtpPosicao"_s);
    wwrdgRepresentante = CriaGrupoEscolhas(this, u"wwrdgRepresentante"_s,
                                           u"Imp. Representante Comercial"_s, {u"Sim"_s, u"Não"_s});
    grupos->addWidget(wwrdgTitulos);
    grupos->addWidget(chkPosicao);
    grupos->addWidget(wwdtpPosicao);
    grupos->addWidget(wwrdgRepresentante);
    grupos->addStretch(1);
    corpo->addLayout(grupos);
    botoes(corpo);
    for (QRadioButton *b : wwrdgTitulos->findChildren<QRadioButton *>())
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                wwrdgTitulosClick();
        });
}

QString TR_tit_emissao::Caption()
{
    return u":: Titulos por emissão ::"_s;
}

void TR_tit_emissao::FormShow()
{
    const app::LookupScope scope = EscopoUsuario(db_);
    PreencheComboVendedores(db_, scope, true, cbbVendedor);
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    PreencheComboCidades(db_, scope, true, cbbCidade);
    PreencheComboTiposDocumento(db_, scope, true, cbbTipoDoc);
    for (QComboBox *c : {cbbVendedor, cbbFilial, cbbCidade, cbbTipoDoc})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    const QDate hoje = db::DataServidor(db_).date();
    for (QDateEdit *d : {wwdtpIni, wwdtpFim, wwdtpPosicao})
        d->setDate(hoje);
    wwrdgTitulosClick();
}

void TR_tit_emissao::wwrdgTitulosClick()
{
    const bool abertos = EscolhaMarcada(*wwrdgTitulos) == 0;
    chkPosicao->setVisible(abertos);
    wwdtpPosicao->setVisible(abertos);
}

bool TR_tit_emissao::BitBtn1Click()
{
    if (wwdtpFim->date() < wwdtpIni->date()) {
        MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
        wwdtpFim->setFocus();
        return false;
    }
    const int situacao = EscolhaMarcada(*wwrdgTitulos);
    const FiltroTitulosEmissao f{.empresa = db::currentCompany(),
                                 .de = wwdtpIni->date(),
                                 .ate = wwdtpFim->date(),
                                 .filial = CodigoDoItem(*cbbFilial).toInt(),
                                 .vendedor = CodigoDoItem(*cbbVendedor).toInt(),
                                 .situacao = situacao,
                                 .posicao = situacao == 0 && chkPosicao->isChecked()
                                                ? std::optional<QDate>(wwdtpPosicao->date())
                                                : std::nullopt,
                                 .cidade = CodigoDoItem(*cbbCidade).toInt(),
                                 .tipo = CodigoDoItem(*cbbTipoDoc)};
    const db::RowSet linhas = SelecionaTitulosEmissao(db_, f);
    if (linhas.isEmpty()) {
        MensagemSistema(u"Não existe movimento neste periodo"_s, u"I"_s);
        return false;
    }
    const QString vendedor =
        f.vendedor == 0 ? QString() : cbbVendedor->currentText().section(u'-', 1).trimmed();
    const QString filial =
        f.filial == 0 ? u"Consolidado"_s : cbbFilial->currentText().section(u'-', 1).trimmed();
    report::ShowPreview(ImprimeTitulosEmissao(linhas, {filial, f.de, f.ate, situacao, vendedor,
                                                       EscolhaMarcada(*wwrdgRepresentante) == 0}),
                        Caption(), this);
    return true;
}

} // namespace tarvo::receivables
