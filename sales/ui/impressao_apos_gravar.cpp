#include "sales/ui/impressao_apos_gravar.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "sales/impressao_grafica_pedido.h"
#include "sales/impressao_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/tdm_venda.h"
#include "sales/ui/f_pedido.h"
#include "sales/ui/impressao_grafica_pedido_print.h"
#include "sales/ui/impressoes_lista_pedidos.h"

#include <QPushButton>
#include <QSqlQuery>

namespace tarvo::sales {

namespace {

// "&Salvar", "Finalizar" and a visible "Desconto" stay disabled while a print runs, and come
// back as they were also when it fails.
class BotoesRetidos {
public:
    explicit BotoesRetidos(TF_pedido &janela)
    {
        for (QPushButton *b : {janela.bbSalvar, janela.bbFinaliza, janela.btnDesconto}) {
            if (!b || (b == janela.btnDesconto && !b->isVisible()) || !b->isEnabled())
                continue;
            b->setEnabled(false);
            retidos_ << b;
        }
    }
    ~BotoesRetidos()
    {
        for (QPushButton *b : retidos_)
            b->setEnabled(true);
    }
    BotoesRetidos(const BotoesRetidos &) = delete;
    BotoesRetidos &operator=(const BotoesRetidos &) = delete;

private:
    QList<QPushButton *> retidos_;
};

void imprimeGrafico(TF_pedido &janela, int pedido, const QString &modelo)
{
    const BotoesRetidos retidos(janela);
    // The two-copy design prints no user.
    const QString usuario = ModeloImprimeUsuario(modelo) ? janela.Parametros().NOME : QString();
    if (janela.emitePedidoGrafico)
        janela.emitePedidoGrafico(pedido, modelo, usuario);
    else
        EmitePedidoGrafico(janela.Dados().Connection(), db::currentCompany(), pedido, modelo,
                           usuario);
}

void avisaFalha(const QString &texto, int pedido, const std::exception &e)
{
    MensagemSistema(texto.arg(pedido) + QStringLiteral("\rMsg.Original: ") + errorMessage(e),
                    QStringLiteral("E"));
}

} // namespace

void ImprimePedidoAposGravar(TF_pedido &janela, int pedido)
{
    if (janela.Lista().AlteraPedido() &&
        TRyMessage::ShowMessageBox(QStringLiteral("Imprime orçamento ?"), 3, 2, 0,
                                   QStringLiteral("ATENÇÃO")) !=
            static_cast<int>(MessageButton::Yes))
        return;
    try {
        db::Database &db = janela.Dados().Connection();
        QSqlQuery cabecalho = db.exec(QStringLiteral("SELECT GERAUTNF, TIPO_LIBERACAO FROM "
                                                     "PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"),
                                      {db::currentCompany(), pedido});
        const bool lido = cabecalho.next();
        const QString gerAutNF = lido ? cabecalho.value(0).toString().trimmed() : QString();
        const QString tipoLiberacao = lido ? cabecalho.value(1).toString().trimmed() : QString();
        cabecalho.finish();
        if (gerAutNF == QLatin1String("0") &&
            !ConfirmacaoSistema(QStringLiteral("Cliente/Pedido no processo de geração automática "
                                               "de N.F.\rImprime Pedido de Venda?")))
            return;

        const ParametrosImpressaoGrafica parametros = LeParametrosImpressaoGrafica(db);
        const QString &codigo = parametros.tipoImpressao;
        if (codigo == QLatin1String("04") || codigo == QLatin1String("18")) {
            const QString modelo = ModeloImpressaoAposGravar(parametros);
            if (!modelo.isEmpty())
                imprimeGrafico(janela, pedido, modelo);
            return;
        }
        const RotinaLayoutPedido rotina = RotinaDoLayoutPedido(codigo);
        if (!rotina)
            return;
        db::TRyApplicationContextUserData usuario;
        db::TRyApplicationContext::GetUserData(usuario);
        const std::optional<ContextoImpressaoPedido> contexto =
            ContextoImpressaoDoPedido(db, db::currentCompany(), pedido, usuario.userCode);
        if (!contexto)
            return;
        if (codigo == QLatin1String("16")) {
            const BotoesRetidos retidos(janela);
            rotina(*contexto);
            return;
        }
        rotina(*contexto);
        if (codigo == QLatin1String("09") &&
            janela.Parametros().TIPOFORMPED.trimmed() == QLatin1String("4") &&
            tipoLiberacao == QLatin1String("PM") &&
            contexto->parametros.HABDESAB_TIPO_LIBERACAO == QLatin1String("S"))
            ImprimeNotaPromissoriaPedido(pedido);
    } catch (const std::exception &e) {
        // The order is committed: a print that fails leaves it saved.
        avisaFalha(QStringLiteral("O pedido %1 foi gravado, mas não foi possível imprimi-lo."),
                   pedido, e);
    }
}

void ImprimeEtiquetasAposGravar(int pedido)
{
    try {
        ImprimeEtiquetasMiudezas(pedido);
        ImprimeEtiquetasVolumes(pedido, false);
    } catch (const std::exception &e) {
        avisaFalha(QStringLiteral("O pedido %1 foi gravado, mas não foi possível imprimir suas "
                                  "etiquetas."),
                   pedido, e);
    }
}

} // namespace tarvo::sales
