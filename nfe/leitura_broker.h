#pragma once

// The reading side of the broker desk: a principal's processed NF-e (nfeProc) becomes the header
// and items of a sales order of ours. The recipient is looked up as our customer by its CNPJ (or
// its CPF, for a person), each item as our product by its bar code; what is not found reads as
// code 0 and is marked by the validation. Files enter by the hardened loader; a file whose root is
// not nfeProc is refused.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

// One header row (cdsdtsXMLPedido, or a row of cdsdtsXMLPedidoLote).
struct PedidoBroker {
    int COD_EMP = 0;
    int COD_DIV = 0;
    int COD_CLI = 0;
    QString NOME_FANTASIA, RAZAO_SOCIAL, CNPJ;
    QDate DATA, DT_VECTO, DT_ENTREGA, DATCAD;
    QDateTime DATA_HORA_CADASTRO;
    QString USUARIO_CADASTRO, USUARIO, USUCAR, OBS;
    double VR_CUSTO = 0;
    double VR_PEDIDO = 0;
    QString SITUACAO, NF, FLAG, GERAUTNF;
    int COD_PAGTO = 0;
    int COD_VEND = 0;
    // Batch mode: the file's line in the list (from 1), linking the header with its items.
    int COD_PED = 0;
    int TIPO_MOVTO = 0;
    QString VALIDACAO;
    // The document's access key, which tells a file listed twice.
    QString chave;
};

// One item row (cdsdtsXMLItens, or a row of cdsdtsXMLItensLote).
struct ItemPedidoBroker {
    int COD_EMP = 0;
    int ITEM = 0;
    QString COD_PROD = QStringLiteral("0");
    QString UNID;
    double QTD = 0, QTD_SOLIC = 0;
    double VR_CUSTO = 0, VR_UNIT = 0, DESCONTO = 0, VR_TOTAL = 0;
    double FATOR_QTD = 0, PE_QTD = 0, PESO_BRUTO = 0;
    QString FATOR_UND, PE_UND;
    QString VALIDACAO, EAN, DESCRICAO;
    int COD_PED = 0;
};

struct DocumentoBroker {
    PedidoBroker cabecalho;
    QList<ItemPedidoBroker> itens;
};

// What the configuration page and the login give every document read.
struct ContextoLeituraBroker {
    int empresa = 0;
    int filial = 0;     // the number before "-" of the branch entry ("000-TODAS" gives 0)
    int tipoMovto = 0;  // the same of the movement type
    QString usuario;    // the current user's name
    QDate dataServidor; // DataServidor, without time
    QDateTime agora;    // the workstation's clock
};

// The number before the first "-" of a combo entry ("003-Filial Centro" gives 3); 0 when none.
int CodigoDaEntrada(const QString &entrada);

// A decimal text of the document ("1234.56") as a value.
double ValorDoDocumento(const QString &texto);

// Reads one file. Throws Error with "Arquivo fora do padrão especificado de acordo com layout da
// NFe da SEFAZ, para arquivos de distribuição. Msg Org: " + the reason when it cannot be read (not
// XML, a DOCTYPE, too large, a root other than nfeProc, a value that is not one).
DocumentoBroker LeDocumentoBroker(db::Database &db, const QString &arquivo,
                                  const ContextoLeituraBroker &contexto);

struct LoteBroker {
    QList<PedidoBroker> pedidos;
    QList<ItemPedidoBroker> itens;
    // One line per listed file left out ("Linha 2: <file> - <reason>"); blank lines are not named.
    QStringList ignorados;
};

// Reads every file of the list, one header row per file with COD_PED its line (from 1; blank
// lines use up their number). A file that cannot be read, or a second file with the access key of
// one already read, is left out and named in `ignorados`.
LoteBroker LeLoteBroker(db::Database &db, const QStringList &linhas,
                        const ContextoLeituraBroker &contexto);

// The one message naming the files a batch left out; empty when none.
QString MensagemArquivosIgnorados(const QStringList &ignorados);

} // namespace tarvo::nfe
