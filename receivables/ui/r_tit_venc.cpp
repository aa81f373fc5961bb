/*
 * Collects the filters for a print of receivable titles, fetches the rows and turns them into a
 * report. The constructor only builds the controls; the first show fills the lists and dates from
 * the database, so printing with the default choices depends on that load. A print then runs
 * through validation, one argument structure, one of two query routines and the matching layout,
 * and keeps its result in preparado_. The e-mail window shares that result, and while it exists no
 * preview is shown. The situation radio group governs the base date both on screen and in the
 * arguments.
 */
#include "receivables/ui/r_tit_venc.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/ui/filtros_relatorio.h"
#include "receivables/ui/frm_env_rel_email.h"
#include "receivables/ui/relatorio_titulos_vencimento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

// Delegates with the application's own connection, so the window can be created without naming a
// database.
TR_tit_venc::TR_tit_venc(QWidget *parent)
    : TR_tit_venc(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The database is held by reference and used again at each load, print and creation of the e-mail
// window, so it must outlive this window.
TR_tit_venc::TR_tit_venc(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"TR_tit_venc"_s);
    setWindowTitle(Caption());
    // Closing also destroys the window, so it has to be created with new, and a pointer kept
    // beyond that moment must be a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    monta();
}

// email_ is a QPointer and reads as null once the e-mail window is destroyed, so only a living one
// is told to close.
TR_tit_venc::~TR_tit_venc()
{
    // The e-mail window works on this one: it goes with it.
    if (email_)
        email_->close();
}

QString TR_tit_venc::Caption()
{
    return u":: Titulos por Vencto ::"_s;
}

void TR_tit_venc::monta()
{
    auto *corpo = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    wwdtpIni = CriaEditData(this, u"wwdtpIni"_s);
    wwdtpFim = CriaEditData(this, u"wwdtpFim"_s);
    chkPosicao = new QCheckBox(u"Posição em"_s, this);
    chkPosicao->setObjectName(u"chkPosicao"_s);
    wwdtpPosicao = CriaEditData(this, u"wwdtpPosicao"_s);
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cxckhbxVendedor = new TRyCheckCombo(this);
    cxckhbxVendedor->setObjectName(u"cxckhbxVendedor"_s);
    cxckhbxCidade = new TRyCheckCombo(this);
    cxckhbxCidade->setObjectName(u"cxckhbxCidade"_s);
    cxckhbxItinerario = new TRyCheckCombo(this);
    cxckhbxItinerario->setObjectName(u"cxckhbxItinerario"_s);
    for (TRyCheckCombo *c : {cxckhbxVendedor, cxckhbxCidade, cxckhbxItinerario})
        c->setDelimiter(u","_s);
    edtCliente = new QLineEdit(this);
    edtCliente->setObjectName(u"edtCliente"_s);
    cbbTipoDoc = new QComboBox(this);
    cbbTipoDoc->setObjectName(u"cbbTipoDoc"_s);
    auto *periodo = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{new QLabel(u"De"_s, this), wwdtpIni,
                                                       new QLabel(u"Até"_s, this), wwdtpFim,
                                                       chkPosicao, wwdtpPosicao})
        periodo->addWidget(w);
    periodo->addStretch(1);
    g->addWidget(new QLabel(u"Período"_s, this), 0, 0);
    g->addLayout(periodo, 0, 1);
    // Row 0 holds the period. The increment sits in the second addWidget, so a label and its field
    // share a row: "Filial" takes row 1 and "Tipo de Documento" row 6.
    int linha = 1;
    for (const auto &[rotulo, w] : {std::pair<QString, QWidget *>{u"Filial"_s, cbbFilial},
                                    {u"Vendedor"_s, cxckhbxVendedor},
                                    {u"Cidade"_s, cxckhbxCidade},
                                    {u"Itinerário (principal do cliente)"_s, cxckhbxItinerario},
                                    {u"Cliente"_s, edtCliente},
                                    {u"Tipo de Documento"_s, cbbTipoDoc}}) {
        g->addWidget(new QLabel(rotulo, this), linha, 0);
        g->addWidget(w, linha++, 1);
    }
    corpo->addLayout(g);
    auto *parametros = new QGroupBox(u"Parâmetros"_s, this);
    auto *lp = new QHBoxLayout(parametros);
    // The order of the captions in these groups carries meaning, because the code works with the
    // position of the choice: 0 in wwrdgSit is "Abertos", 1 in wwrdgAgrup is "Vendedor", and the
    // positions of three groups go to the query as they are. Reordering or inserting a caption
    // changes what is selected.
    wwrdgCliente = CriaGrupoEscolhas(parametros, u"wwrdgCliente"_s, u"Cliente"_s,
                                     {u"Nome Fantasia"_s, u"Razão Social"_s});
    wwrdgSit = CriaGrupoEscolhas(parametros, u"wwrdgSit"_s, u"Situação"_s,
                                 {u"Abertos"_s, u"Liquidados"_s, u"Ambos"_s});
    wwrdgAgrup = CriaGrupoEscolhas(parametros, u"wwrdgAgrup"_s, u"Agrupamento"_s,
                                   {u"Data"_s, u"Vendedor"_s});
    wwrdgTitulos = CriaGrupoEscolhas(parametros, u"wwrdgTitulos"_s, u"Títulos"_s,
                                     {u"Todos"_s, u"Sem Boleto"_s, u"Com Boleto"_s});
    for (QGroupBox *b : {wwrdgCliente, wwrdgSit, wwrdgAgrup, wwrdgTitulos})
        lp->addWidget(b);
    corpo->addWidget(parametros);
    corpo->addStretch(1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnImprimir = new QPushButton(u"&Imprimir"_s, this);
    btnEmail = new QPushButton(u"E-mail"_s, this);
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    for (QPushButton *b : {btnImprimir, btnEmail, btnAjuda, btnFechar})
        botoes->addWidget(b);
    corpo->addLayout(botoes);
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { BitBtn1Click(); }); });
    connect(btnEmail, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnEmailClick(); }); });
    connect(btnAjuda, &QPushButton::clicked, this, [this] { AbreAjudaAntiga(this); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // Changing the choice makes two buttons emit toggled, one going off and one going on; testing
    // for on runs the handler once per change. The group must already hold its buttons here, since
    // findChildren sees only those that exist.
    for (QRadioButton *b : wwrdgSit->findChildren<QRadioButton *>())
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                wwrdgSitClick();
        });
}

void TR_tit_venc::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimizing, and must
    // not reset the user's filters. The flag is set before the load, so a show that arrives while
    // FormShow is running does not start a second one.
    if (!event->spontaneous() && !mostrada_) {
        mostrada_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TR_tit_venc::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        AbreAjudaAntiga(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Loads the lists and defaults in an order that leaves a printable state: the combos are filled
// first, then their first entries chosen, then the dates set, and last the visibility of the base
// date adjusted.
void TR_tit_venc::FormShow()
{
    const app::LookupScope scope = EscopoUsuario(db_);
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    // Zero stands for a user with no seller attached, which is also what toInt yields for a null
    // value. Any other number limits the seller list to that one code.
    const int vendedor =
        db_.scalar(u"SELECT COD_VEND FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                   {db::currentCompany(), UsuarioAtual()})
            .toInt();
    if (vendedor != 0) {
        CarregaVendedorUsuario(vendedor, scope);
    } else {
        PreencheCheckComboVendedores(db_, scope, u"S"_s, u"A"_s, true, true, cxckhbxVendedor);
        if (cxckhbxVendedor->itemCount() > 0)
            cxckhbxVendedor->setChecked(0, true);
    }
    PreencheCheckComboCidades(db_, scope, u"A"_s, true, true, cxckhbxCidade);
    PreencheCheckComboItinerarios(db_, scope, u"A"_s, true, true, cxckhbxItinerario);
    // Ticking the first entry lets the default filters pass ValidaFiltrosVencto, which refuses a
    // list with nothing ticked. The count is tested because a list may come back empty.
    for (TRyCheckCombo *c : {cxckhbxCidade, cxckhbxItinerario})
        if (c->itemCount() > 0)
            c->setChecked(0, true);
    PreencheComboTiposDocumento(db_, scope, true, cbbTipoDoc);
    for (QComboBox *c : {cbbFilial, cbbTipoDoc})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    // The date is read once from the server, not from the workstation clock, so the three fields
    // start on the same day.
    const QDate hoje = db::DataServidor(db_).date();
    for (QDateEdit *d : {wwdtpIni, wwdtpFim, wwdtpPosicao})
        d->setDate(hoje);
    // The radio buttons report only changes, so the initial state has to be applied by hand.
    wwrdgSitClick();
}

// If the seller is not in the list for this scope, the combo stays empty, and ValidaFiltrosVencto
// then stops the print instead of widening it to other sellers.
void TR_tit_venc::CarregaVendedorUsuario(int vendedor, const app::LookupScope &escopo)
{
    // The seller list already leaves out the sellers of other supervisors.
    cxckhbxVendedor->clearItems();
    for (const app::LookupItem &i : app::ComboVendedores(db_, escopo, false)) {
        // Codes are compared as numbers, so a padded "007" matches seller 7.
        if (i.code.toInt() != vendedor)
            continue;
        cxckhbxVendedor->addCheckItem(i.text, i.code);
        cxckhbxVendedor->setChecked(0, true);
    }
}

void TR_tit_venc::wwrdgSitClick()
{
    // Hiding the check box does not untick it. Parametros and imprime therefore test the situation
    // again instead of relying on the tick alone.
    const bool abertos = EscolhaMarcada(*wwrdgSit) == 0;
    chkPosicao->setVisible(abertos);
    wwdtpPosicao->setVisible(abertos);
}

// Stops at the first list with nothing ticked, in the order seller, city, route, so the user gets
// one message at a time and the focus lands on the list to be completed.
bool TR_tit_venc::ValidaFiltrosVencto()
{
    for (const auto &[combo, mensagem] :
         {std::pair{cxckhbxVendedor, u"Por favor, informe ao menos um vendedor."_s},
          std::pair{cxckhbxCidade, u"Por favor, informe ao menos uma cidade."_s},
          std::pair{cxckhbxItinerario, u"Por favor, informe ao menos um itinerário."_s}}) {
        if (combo->checkedTexts().isEmpty()) {
            MensagemSistema(mensagem, u"I"_s);
            combo->setFocus();
            return false;
        }
    }
    return true;
}

QString TR_tit_venc::ListaVendedores() const
{
    return ListaCodigosMarcados(*cxckhbxVendedor);
}

int TR_tit_venc::Agrupamento() const
{
    return EscolhaMarcada(*wwrdgAgrup);
}

// Reads the widgets anew at each call and stores nothing, so the result reflects the filters at
// that moment. Both query routines take this same structure.
SP_ERP_CONSRELTIT_CR_VENCTO_Args TR_tit_venc::Parametros() const
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    const app::LookupScope scope = EscopoUsuario(db_);
    // The type goes out in two forms: an empty code or "0" becomes 00 without quotes, while a code
    // such as DM becomes 'DM' with the quotes inside the string.
    const QString tipo = CodigoDoItem(*cbbTipoDoc);
    // The base date is sent only for open titles with the box ticked. After ticking it under
    // "Abertos" and switching to "Liquidados", the hidden box is still ticked, but abertos is
    // false and PDT_BASE stays empty.
    const bool abertos = EscolhaMarcada(*wwrdgSit) == 0;
    return {.PCOD_EMP = db::currentCompany(),
            .PCOD_FIL = CodigoDoItem(*cbbFilial).toInt(),
            .PCOD_VEND = ListaVendedores(),
            .PDT_VECTO_INI = wwdtpIni->date(),
            .PDT_VECTO_FIM = wwdtpFim->date(),
            .PSIT_TIT = QString::number(EscolhaMarcada(*wwrdgSit)),
            .PTIPO_TIT = tipo.isEmpty() || tipo == u"0"_s ? u"00"_s : u"'"_s + tipo + u"'"_s,
            .PNOME_FANTASIA = edtCliente->text().trimmed(),
            .PDT_BASE = abertos && chkPosicao->isChecked()
                            ? std::optional<QDate>(wwdtpPosicao->date())
                            : std::nullopt,
            .PNOME_CLI = EscolhaMarcada(*wwrdgCliente),
            .PFILTRO_TIT_BOL = EscolhaMarcada(*wwrdgTitulos),
            .PCOD_CID = ListaCodigosMarcados(*cxckhbxCidade),
            .PHAB_VIS_SUP = scope.habVisSuper,
            .PCOD_USER = u.userCode,
            .PITNCOD = ListaCodigosMarcados(*cxckhbxItinerario)};
}

report::Document TR_tit_venc::imprime(const db::RowSet &linhas) const
{
    // This list must keep the order of the captions in wwrdgSit. With no choice marked, value()
    // would give an empty text for a position outside the list.
    static const QStringList situacoes{u"Abertos"_s, u"Liquidados"_s, u"Ambos"_s};
    const int situacao = EscolhaMarcada(*wwrdgSit);
    const CabecalhoTitVenc c{NomeEmpresaAtual(),
                             db::DataHoraServidor(db_),
                             situacoes.value(situacao),
                             cbbFilial->currentText(),
                             ListaVendedores(),
                             ListaCodigosMarcados(*cxckhbxCidade),
                             ListaCodigosMarcados(*cxckhbxItinerario),
                             wwdtpIni->date().toString(u"dd/MM/yyyy"_s) + u" até "_s +
                                 wwdtpFim->date().toString(u"dd/MM/yyyy"_s)};
    // The last argument is false only for open titles with "Posição em" ticked. Position 0 with
    // the tick gives false; position 1 with a leftover tick gives true.
    if (Agrupamento() == 1)
        return ImprimeTitVencVendedor(linhas, c, !(situacao == 0 && chkPosicao->isChecked()));
    return ImprimeTitVencData(linhas, c);
}

bool TR_tit_venc::BitBtn1Click()
{
    // Dropping the previous report first means that a false return leaves RelatorioPreparado
    // empty, so an old report cannot pass for the result of the new filters.
    preparado_.reset();
    if (!ValidaFiltrosVencto())
        return false;
    // imprime reads the widgets again for the header and the layout, so the filters must not
    // change between this point and that call, or the header would describe other rows.
    const SP_ERP_CONSRELTIT_CR_VENCTO_Args a = Parametros();
    const db::RowSet linhas =
        Agrupamento() == 1 ? PRC_ERP_TITVENC_VEND(db_, a) : SP_ERP_CONSRELTIT_CR_VENCTO(db_, a);
    if (linhas.isEmpty()) {
        MensagemSistema(u"Não existem dados a serem impressos"_s, u"I"_s);
        return false;
    }
    preparado_ = imprime(linhas);
    // The e-mail window prints the prepared report into its file.
    if (!email_)
        report::ShowPreview(*preparado_, Caption(), this);
    return true;
}

// Null before the first e-mail click and again once that window has been destroyed.
TfrmEnvRelEmail *TR_tit_venc::JanelaEmail() const
{
    return email_;
}

// Creates the window on the first click and brings the same one forward on later clicks, so one
// report window has at most one e-mail window at a time.
TfrmEnvRelEmail *TR_tit_venc::btnEmailClick()
{
    if (!email_)
        email_ = new TfrmEnvRelEmail(db_, *this);
    email_->show();
    email_->move(100, 120);
    email_->raise();
    return email_;
}

} // namespace tarvo::receivables
