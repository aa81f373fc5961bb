#include "receivables/ui/frm_rel_bol_vct.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

const char16_t *const kDatas[] = {u"Data Vencimento", u"Data Emissão",
                                  u"Data Composição da Carteira", u"Data Geração do Arq. Remessa"};
const char16_t *const kTiposData[] = {u"Data de Vencimento", u"Data de Emissão",
                                      u"Data de Composição da Carteira",
                                      u"Data de Geração do Arquivo de Remessa"};
// @PTIPO_EMISSAO of each date item
constexpr int kTipoEmissao[] = {1, 0, 2, 3};

QGroupBox *grupo(QWidget *pai, const QString &nome, const QString &titulo,
                 std::initializer_list<const char16_t *> itens, QRadioButton **botoes, int marcado)
{
    auto *g = new QGroupBox(titulo, pai);
    g->setObjectName(nome);
    auto *l = new QVBoxLayout(g);
    int i = 0;
    for (const char16_t *item : itens) {
        botoes[i] = new QRadioButton(QString::fromUtf16(item), g);
        botoes[i]->setChecked(i == marcado);
        l->addWidget(botoes[i]);
        ++i;
    }
    return g;
}

} // namespace

QString TfrmRelBolVct::Caption()
{
    return u":: Boletos ::"_s;
}

TfrmRelBolVct::TfrmRelBolVct(QWidget *parent)
    : TfrmRelBolVct(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRelBolVct::TfrmRelBolVct(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmRelBolVct"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    empresa_ = db::currentCompany();
    auto *layout = new QVBoxLayout(this);
    auto *grade = new QGridLayout;
    filtros.cria(this, grade, db_, empresa_, usuario.userCode);
    filtros.edtBanco->installEventFilter(this);
    cbbVendedor = new QComboBox(this);
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    PreencheComboVendedoresAtivos(db_, app::lookupScope(db_, empresa_, usuario.userCode), true,
                                  cbbVendedor);
    if (cbbVendedor->count() > 0)
        cbbVendedor->setCurrentIndex(0);
    cbbOcoRetorno = new QComboBox(this);
    cbbOcoRetorno->setObjectName(u"cbbOcoRetorno"_s);
    cbbOcoRetorno->addItem(u"000-TODAS"_s);
    QSqlQuery q = db_.exec(u"SELECT DISTINCT MOTIVO_OCO_RET FROM CB_BOLETOCOBRANCA WHERE"
                           " COD_EMP = ? AND COALESCE(MOTIVO_OCO_RET, '') <> ''"
                           " ORDER BY MOTIVO_OCO_RET"_s,
                           {empresa_});
    while (q.next())
        cbbOcoRetorno->addItem(q.value(0).toString());
    grade->addWidget(new QLabel(u"Vendedor"_s, this), 3, 0);
    grade->addWidget(cbbVendedor, 3, 1, 1, 3);
    grade->addWidget(new QLabel(u"Ocorrência de Retorno"_s, this), 4, 0);
    grade->addWidget(cbbOcoRetorno, 4, 1, 1, 3);
    layout->addLayout(grade);
    auto *radios = new QHBoxLayout;
    radios->addWidget(grupo(this, u"wwrdgEmissao"_s, u"Data"_s,
                            {kDatas[0], kDatas[1], kDatas[2], kDatas[3]}, rbEmissao, 0));
    radios->addWidget(
        grupo(this, u"wwrdgTipo"_s, u"Situação"_s, {u"Liquidado", u"Aberto", u"Ambos"}, rbTipo, 1));
    layout->addLayout(radios);
    auto *botoes = new QHBoxLayout;
    btnImprimir = new QPushButton(u"Imprimir"_s, this);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addWidget(btnImprimir);
    botoes->addStretch();
    botoes->addWidget(btnAjuda);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    layout->addStretch();
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnImprimirClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnAjuda, &QPushButton::clicked, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    auto *esc = new QAction(this);
    esc->setShortcut(QKeySequence(Qt::Key_Escape));
    esc->setShortcutContext(Qt::WindowShortcut);
    connect(esc, &QAction::triggered, this, &QWidget::close);
    addAction(esc);
    auto *f1 = new QAction(this);
    f1->setShortcut(QKeySequence(Qt::Key_F1));
    f1->setShortcutContext(Qt::WindowShortcut);
    connect(f1, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    addAction(f1);
}

bool TfrmRelBolVct::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == filtros.edtBanco && event->type() == QEvent::FocusOut)
        ui::guarded([this] { filtros.bancoDeixado(db_, empresa_); });
    return QWidget::eventFilter(watched, event);
}

int TfrmRelBolVct::tipoData() const
{
    for (int i = 0; i < 4; ++i)
        if (rbEmissao[i]->isChecked())
            return i;
    return 0;
}

SP_ERP_CONSBOLPORVENCTO_Args TfrmRelBolVct::Parametros() const
{
    const auto ouNulo = [](int v) { return v == 0 ? std::nullopt : std::optional<int>(v); };
    const QString banco = filtros.banco(), carteira = filtros.carteira();
    const QString situacao = rbTipo[0]->isChecked()   ? u"1"_s
                             : rbTipo[1]->isChecked() ? u"0"_s
                                                      : u"2"_s;
    return {.PCOD_EMP = empresa_,
            .PCOD_FIL = ouNulo(filtros.filial()),
            .PCOD_VEND = ouNulo(codigoItem(cbbVendedor->currentText()).toInt()),
            .PCOD_BAN = banco == u"000"_s ? QString() : banco,
            .PCOD_CAR = carteira == u"000"_s ? QString() : carteira,
            .PDT_INICIO = filtros.wwdtpIni->date(),
            .PDT_FINAL = filtros.wwdtpFim->date(),
            .PSIT_BOL = situacao,
            .PTIPO_EMISSAO = kTipoEmissao[tipoData()],
            .POCORRENCIA =
                cbbOcoRetorno->currentIndex() <= 0 ? QString() : cbbOcoRetorno->currentText()};
}

void TfrmRelBolVct::btnImprimirClick()
{
    if (filtros.wwdtpFim->date() < filtros.wwdtpIni->date()) {
        MensagemSistema(u"Data inicial é maior que a data final."_s, u"I"_s);
        filtros.wwdtpIni->setFocus();
        return;
    }
    const db::RowSet boletos = SP_ERP_CONSBOLPORVENCTO(db_, Parametros());
    if (boletos.isEmpty()) {
        MensagemSistema(u"Não existem boletos no período especificado."_s, u"I"_s);
        return;
    }
    CabecalhoBoletos c;
    c.inicio = filtros.wwdtpIni->text();
    c.fim = filtros.wwdtpFim->text();
    c.filial = filtros.cbbFilial->currentText();
    c.vendedor = cbbVendedor->currentText();
    c.ocorrencia = cbbOcoRetorno->currentText();
    c.carteira = filtros.cbbCarteiras->currentText().trimmed().isEmpty()
                     ? u"Todas"_s
                     : filtros.cbbCarteiras->currentText();
    c.banco = filtros.edtBanco->text().trimmed().isEmpty() ? u"Todos"_s : filtros.edtBanco->text();
    c.tipoData = QString::fromUtf16(kTiposData[tipoData()]);
    c.comDatasCarteira = tipoData() >= 2;
    report::ShowPreview(RelatorioBoletos(boletos, c), Caption(), this);
}

} // namespace tarvo::receivables
