#pragma once

// The income statement's print: the period's check, the buffers of its lines and footer (the
// expense routine once per line and month, the footer's once per month and once for the whole
// period) and the A4 landscape band report of twelve month columns.

#include "treasury/demonstracao_resultados.h"

#include "framework/report/page_model.h"

#include <QDateTime>

#include <array>
#include <optional>

namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::treasury {

struct FiltroDemonstracao {
    int codEmp = 0;
    int codFil = 0; // 0: every branch
    QDate de, ate;  // any day of the first and of the last month
    int tipoData = 0;
    int visualizacao = 0;
    bool apenasComGrupo = false;
    bool custoMedio = false;
    QList<int> centros, supervisores; // none: all
    QString habVisSup;
    int codUser = 0;
};

// "A data inicial não pode ser maior que a final!" or "Período não pode ultrapassar 12 meses";
// empty when the period prints.
QString RecusaPeriodoDemonstracao(const QDate &de, const QDate &ate);

struct LinhaValoresDemonstracao {
    LinhaDemonstracao linha;
    std::array<std::optional<double>, 12> meses; // months beyond the period stay empty
    double total = 0;
};

struct Demonstracao {
    QDate inicio, fim;
    int meses = 0;
    QList<LinhaValoresDemonstracao> linhas;
    std::array<std::optional<SP_ERP_ConsRodapeRelDemoResult_Result>, 12> rodape;
    SP_ERP_ConsRodapeRelDemoResult_Result total;
};

// Throws tarvo::Error "Não exitem contas cadastradas para esta Empresa" without lines; checks
// the control's cancel between lines.
Demonstracao CalculaDemonstracao(db::Database &db, const FiltroDemonstracao &filtro,
                                 jobs::JobControl *controle = nullptr);

struct CabecalhoDemonstracao {
    QString empresa, tipoData, centros, supervisores;
    QDateTime emitidoEm;
    double tamanhoFonte = 7; // the line text: 7 points, 5 with "Reduzida"
};

report::Document RelatorioDemonstracao(const Demonstracao &d, const CabecalhoDemonstracao &c);

} // namespace tarvo::treasury
