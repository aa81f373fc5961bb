#pragma once

// The capture of the registers' movement files: the file is read whole into memory (bounded),
// each sale becomes one sales order written in its own transaction by InserePedidoVendaPDV, and
// every refused sale or failure becomes a log line. Three layouts: the system's own register
// program ("Padrão Tarvo"), Criare and Avance.
//
// A line that does not convert drops its whole sale (logged), never writes it with another
// sale's values. Registers are found by COD_EMP and serial or code; their CFOP, state, seller
// flag and price list are read per register. A sale captured before (same company, day and
// NUMVENPDV) is logged as a duplicate, whether the check or the table's unique key finds it.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace tarvo::db {
class Database;
}
namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::retail {

enum class LayoutCaptura { Nativo = 0, Criare = 1, Avance = 2 };

struct ItemCapturado {
    int linha = 0;
    int item = 0;
    int produto = 0;
    QString unidade;
    double quantidade = 0;
    double unitario = 0;
    double custo = 0;
    double desconto = 0; // per unit
    double comissao = 0;
    bool ativo = true;
    double percIcms = 0;
    double reducaoIcms = 0;
    double baseIcms = 0; // the register's ICMS base (flag 1 takes it as the item total)
    double total = -1;   // set by the reader when the layout fixes it; else computed at write
    // PV_PED_ITEM_IMPOSTO columns as the register gave them (flags 1 and 2), empty otherwise.
    QVariantMap impostos;
};

struct VendaCapturada {
    int linha = 0;
    qint64 numero = 0;
    QChar situacao = u'F'; // 'F' finalised, 'C' cancelled
    double dinheiro = 0, cheque = 0, cartao = 0, ticket = 0, convenio = 0;
    QDateTime data;
    QDate vencimento;
    int cliente = 0;
    int vendedor = 0;
    double desconto = 0;
    bool descontoRateado = false; // VR_DESC spread over the items by the sales rules
    QString operador;
    int caixa = 0;        // the register code, as the file gives it (or 0)
    QString serieCaixa;   // the register's serial, for layouts that name it
    QString versao;       // the register program's version text
    qint64 versaoNumero = 0;
    QString cep;
    QVariantMap cupom;    // PV_PEDIDO_AUX_CUPOM columns
    QList<ItemCapturado> itens;
    QList<QVariantMap> pagamentos; // PV_PEDIDO_FORMA_PAGTO_PDV fields of the capture
    std::optional<QVariantMap> nfce;
    QString falha;        // a field that did not convert: the sale is skipped, logged
    bool terminada = true; // Criare: false until its "06" line
};

struct InutilizadaCapturada {
    int linha = 0;
    int caixa = 0;
    QString serieCaixa;
    QVariantMap campos; // NFCE, SERIE, JUSTIFICATIVA, NUMERO_PROTOCOLO, DT_HR_PROTOCOLO, ...
};

struct MovimentoCapturado {
    int flag = 0; // the native file's layout flag
    QList<VendaCapturada> vendas;
    QList<InutilizadaCapturada> inutilizadas;
    QStringList log; // lines that did not convert, rate codes unknown
};

// The readers: bytes in, sales out, nothing written. Throw tarvo::Error only for a file that is
// too large or has a line too long.
MovimentoCapturado LeMovimentoNativo(const QByteArray &bytes);
MovimentoCapturado LeMovimentoAvance(const QByteArray &bytes);
MovimentoCapturado LeMovimentoCriare(const QByteArray &bytes, int caixa);
// The register of a Criare file: the text after the first '.' of its name; 0 when not a number.
int CaixaArquivoCriare(const QString &caminho);
// PERC_ICMS of an Avance or Criare rate code; nullopt for a code the table does not know.
std::optional<double> PercIcmsCodigo(LayoutCaptura layout, const QString &codigo);

struct ParametrosCaptura {
    int empresa = 0;
    int filial = 0;
    LayoutCaptura layout = LayoutCaptura::Nativo;
    QString arquivo;
    int vendedorPadrao = 99;
    int clienteConsumidor = 999999;
    // The back-office payment forms of the register's money, card, cheque, ticket, agreement.
    int formaDinheiro = 0, formaCartao = 0, formaCheque = 0, formaTicket = 0, formaConvenio = 0;
    QString apelidoUsuario;
};

struct ResultadoCaptura {
    QStringList log;
    int gravadas = 0;
    int duplicadas = 0;
    bool interrompida = false;
    // The message for the window to show once the run is over, and its kind ("I" or "E").
    QString mensagem;
    QString tipoMensagem;
};

// Reads the file and writes its sales, as a job (jobs::runJob) that may be stopped between
// sales: orders written before a stop stay.
ResultadoCaptura CapturaMovimentoPDV(db::Database &db, const ParametrosCaptura &parametros);
// The same run on the caller's thread, reporting to `controle`.
void ExecutaCapturaPDV(db::Database &db, jobs::JobControl &controle,
                       const ParametrosCaptura &parametros, ResultadoCaptura &resultado);

// The COD_TIPO_OP of the register's active movement type; 0 when none.
int TipoMovtoCX(db::Database &db, int empresa, int caixa);
// "Existe na data venda com o mesmo num.controle. Captura desta venda cancelada" when the
// company has an order of that identity on that day (and branch, when `filial` is given).
QString VerificarVendaDuplicada(db::Database &db, int empresa, const QString &identidade,
                                const QDate &dia, std::optional<int> filial = std::nullopt);

} // namespace tarvo::retail
