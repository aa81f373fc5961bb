#pragma once

// The SINTEGRA file (Convênio ICMS 57/95) of the current company, one branch and one period:
// the checks of the window's settings, the run as a job (records 10 and 11, the documents'
// 50, 53 and 54, the products' 75 and 88EAN, and 90), its progress log, and "NCM.RES".
// The file is written as its lines come under a temporary name and renamed once record 90 is
// in it, so a failed run keeps the previous file.

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

struct ParametrosSintegra {
    int empresa = 0;
    int filial = 0; // 0: none chosen
    QDate dataIni;
    QDate dataFim;
    int natureza = 3;   // 1 to 3
    int finalidade = 1; // 1 to 4
    bool registro53 = false;
    bool registro70 = false;
    bool registro74 = false;
    bool registro88Ean = false;
    bool somenteSaidasUf = false;
    QString uf;
    QString mesInventario; // "MM/AAAA"
    QString contato;
    QString arquivo;
};

// A refused setting: its message and the control the window focuses (empty for none).
struct RecusaSintegra {
    QString mensagem;
    QString controle;
    bool recusado() const { return !mensagem.isEmpty(); }
};

// The settings' checks in the window's order; reads the branch's internal-operation CFOP.
RecusaSintegra ConfereParametrosSintegra(db::Database &db, const ParametrosSintegra &p);

// Rewrites "NCM.RES" in the home folder with the distinct NCM codes of the company's products.
void GeraArquivoNCM(db::Database &db, int empresa);

enum class CorLogSintegra { Azul, Verde, Vermelho };
using LogSintegra = std::function<void(const QString &texto, CorLogSintegra cor)>;

struct ResultadoSintegra {
    bool gerado = false; // the file is in place, with record 90
    int gravados = 0;
    int recusados = 0;
};

// The run after the checks passed, as a job. Every step reaches `log`; a failure is logged in
// red and leaves any earlier file as it was.
ResultadoSintegra GeraSintegra(db::Database &db, const ParametrosSintegra &p,
                               const LogSintegra &log);

// Document numbers of records 50, 53, 54 and 70: the last six characters of a longer text.
QString NumeroDocumentoSintegra(const QString &numero);
// Record 50's situation of an output invoice; a cancelled one (invoicing::NotaCancelada) is "S".
// A voided NF-e number is "4" (uso inutilizado, in the Convênio ICMS 57/95 manual).
QString SituacaoSaidaSintegra(const QString &flag, const QString &situacao,
                              const QString &status, const QString &protocolo);

// Record 60I's document counter of a register's day: from the day's first counter, one more
// at every row after the first whose item number is 1 (each receipt starts again at 1).
QList<int> ContadoresDocumento60I(int contadorInicial, const QList<int> &itens);

} // namespace tarvo::taxbooks
