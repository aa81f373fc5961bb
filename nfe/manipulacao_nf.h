#pragma once

// Correcting an issued NF-e invoice the authority has not authorised yet: its transport and
// volume data, observation and NF-e state columns, and per item the ICMS situation with the
// goods' origin and the PIS and COFINS situations. Only the current company's invoices; the
// header and its items are saved together, audited, and only while the invoice is still not
// authorised.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

struct FiltroManipulacaoNF {
    enum class Campo { Nenhum, CodLanc, NF, RazaoSocial, CFOP, Periodo };
    Campo campo = Campo::Nenhum;
    QString texto;
    bool semelhanca = true;
    QDate inicio, fim;
};

// The list: the current company's released invoices with an access key, to customers (CPG other
// than 99) and to suppliers (CPG 99), with the partner's name; ordered by NF.
db::RowSet ListaManipulacaoNF(db::Database &db, int empresa, const FiltroManipulacaoNF &filtro);

// Authorised: status 0 with a protocol and situation 5 or 7.
bool NotaAutorizadaManipulacao(db::Database &db, int empresa, int filial, int codLanc);

struct CabecalhoManipulacaoNF {
    QString obs;
    int codTransp = 0; // 0: none
    int freteConta = 0; // ModalidadesFrete
    QString qtd, numero, marca, especie;
    QString situacao, status, protocolo, danfeImpresso;
};

struct ItemManipulacaoNF {
    int item = 0;
    QString origem;    // one digit, 0 to 8
    QString cstIcms;   // two digits
    QString cstPis;    // two digits
    QString cstCofins; // two digits
};

// The item's SIT_TRIB: the origin followed by the ICMS situation ("2" + "60" = "260").
QString SitTribManipulacao(const QString &origem, const QString &cstIcms);

CabecalhoManipulacaoNF LeCabecalhoManipulacao(db::Database &db, int empresa, int filial,
                                              int codLanc);
QList<ItemManipulacaoNF> LeItensManipulacao(db::Database &db, int empresa, int filial,
                                            int codLanc);

// One transaction: the user's right to alter "Manipulação de NF", the invoice locked and still
// not authorised ("Nota Fiscal Autorizada, alteração não permitida!"), the header and the items
// written and one audit record. Throws tarvo::Error with the message to show; nothing is
// written then.
void SalvaManipulacaoNF(db::Database &db, int empresa, int filial, int codLanc,
                        const CabecalhoManipulacaoNF &cabecalho,
                        const QList<ItemManipulacaoNF> &itens);

} // namespace tarvo::nfe
