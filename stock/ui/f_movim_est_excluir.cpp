// "Excluir" of the stock movement window: the gates and the clerk's answer before anything is
// written, then the one-transaction deletion of the rules, whose result is shown after it
// ended, and the refresh of the window.

#include "stock/ui/f_movim_est.h"

#include "framework/app/step_log.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "receipt/entrada/exclusao_movimento.h"
#include "receipt/entrada/salva_movimento.h"
#include "receipt/entrada/transferencia_movimento.h"
#include "stock/tdm_est.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace tarvo::stock {

namespace {

QDate dataDoCampo(const db::Field &f)
{
    return f.IsNull() ? QDate() : f.AsDateTime().date();
}

} // namespace

void TF_movim_est::recarregaAposExclusao(int lanc)
{
    abreMovimento(lanc);
    modo_ = est_->tbMovim.IsEmpty() ? Modo::Vazio : Modo::Navegando;
    binderCabecalho_->load();
    mostraCabecalho();
    aplicaHabilitacao();
    actNovo->setChecked(false);
    actAlterar->setChecked(false);
    dblckFilial->setFocus();
    btnDevolucaoVenda->hide();
    lblTipoMovto->hide();
    dblckTipoMovto->hide();
    if (modo_ == Modo::Navegando)
        soma();
}

void TF_movim_est::ExcluirExecute()
{
    if (!actExcluir->isEnabled())
        return;
    marcadorSalvar_ = 0;
    db::Dataset &h = est_->tbMovim;
    if (!h.Active() || h.IsEmpty())
        return;
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    receipt::MovimentoAlteracao a;
    a.empresa = db::currentCompany();
    a.usuario = usuario.userCode;
    a.apelido = usuario.nickname;
    a.lanc = h.FieldByName(QStringLiteral("LANC")).AsInteger();
    a.filial = h.FieldByName(QStringLiteral("COD_DIV")).AsInteger();
    a.data = dataDoCampo(h.FieldByName(QStringLiteral("DATA")));
    a.modelo = h.FieldByName(QStringLiteral("MODELO")).AsString();
    a.flag = h.FieldByName(QStringLiteral("FLAG")).AsString();
    a.obs = h.FieldByName(QStringLiteral("OBS")).AsString();
    a.parceiro = h.FieldByName(QStringLiteral("COD_FORN")).AsInteger();
    a.tipo = h.FieldByName(QStringLiteral("TIPO")).AsString();
    try {
        if (const std::optional<receipt::RecusaAlteracao> r =
                receipt::VerificaExclusaoMovimento(est_->Connection(), a)) {
            MensagemSistema(r->mensagem, r->tipo);
            if (r->foco == QLatin1String("dbeData"))
                dbeData->setFocus();
            return;
        }
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    MensagemSistema(QStringLiteral("Esta operação irá cancelar o estoque dos produtos "
                                   "relacionados\r e o financeiro da entrada (CP ou CR)!"),
                    QStringLiteral("I"));
    if (!TRyMessage::Confirm(QStringLiteral("Confirma exclusão do lançamento ?"), true,
                             QStringLiteral("ATENÇÃO"))) {
        recarregaAposExclusao(a.lanc);
        return;
    }
    try {
        if (receipt::VerificaIntegracao(est_->Connection(), a.empresa, a.lanc)) {
            MensagemSistema(receipt::TextoMovimentoIntegrado(), QStringLiteral("I"));
            return;
        }
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    receipt::MovimentoExclusao m;
    m.empresa = a.empresa;
    m.usuario = a.usuario;
    m.apelido = a.apelido;
    m.nomeUsuario = usuario.name;
    m.lanc = a.lanc;
    const db::Field &alterado = h.FieldByName(QStringLiteral("DATA_ALT"));
    m.dataAltCarregada = alterado.IsNull() ? QDateTime() : alterado.AsDateTime();
    const receipt::ResultadoExclusaoMovimento r =
        receipt::ExcluiMovimentoEntrada(est_->Connection(), m);
    if (!r.excluido) {
        if (r.arquivoLog.isEmpty())
            MensagemSistema(r.mensagem, r.tipo);
        else
            app::MostraFalhaGravada(r.mensagem, receipt::TextoFalhaGravacaoEntrada());
        return;
    }
    recarregaAposExclusao(a.lanc);
}

} // namespace tarvo::stock
